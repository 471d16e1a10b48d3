#pragma once

// The game's animator state behaviours, by the names animator content gives them.
void RegisterAnimatorBehaviours();
