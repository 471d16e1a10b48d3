/*
 * Three flags that start false; false members are left out when stored, so a record with none set
 * becomes {}.
 */
#pragma once

// Tutorial marks.
class TutorialSave {
public:
    bool animalsIntroduced = false;
    bool objectivePressed = false;
    bool comingSoonInspected = false;

    template <class Self, class Visitor> static void Members(Self& self, Visitor& visit) {
        visit("animalsIntroduced", self.animalsIntroduced);
        visit("comingSoonInspected", self.comingSoonInspected);
        visit("objectivePressed", self.objectivePressed);
    }
};
