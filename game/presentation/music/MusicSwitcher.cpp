/*
 * Forwards the game's music requests to the linked system and does nothing without one. The state
 * names used here must appear in the system's states, or the switch has no effect.
 */
#include "game/presentation/music/MusicSwitcher.h"

void MusicSwitcher::RegisterFields(Engine::TypeBinding<MusicSwitcher>& b) {
    b.Field("MusicSystem", &MusicSwitcher::MusicSystem).Field("mixer", &MusicSwitcher::mixer);
}

void MusicSwitcher::StartPlayback() {
    if (MusicSystem) MusicSystem->StartPlaybackAllTracks();
}

void MusicSwitcher::StopAndFadeOut() {
    if (MusicSystem) MusicSystem->StopPlaybackAllTracksImmediate();
}

void MusicSwitcher::MusicGoNormal() {
    if (MusicSystem) MusicSystem->GoToState("Normal");
}

void MusicSwitcher::MusicGoCombat() {
    if (MusicSystem) MusicSystem->GoToState("Combat");
}
