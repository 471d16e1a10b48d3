/*
 * Three switches, on in a new record; stored texts omit false members, so an absent switch reads
 * back as off.
 */
#pragma once

// The player's sound, music and haptics switches.
class SettingsSave {
public:
    bool musicOn = true;
    bool soundsOn = true;
    bool hapticsOn = true;

    template <class Self, class Visitor> static void Members(Self& self, Visitor& visit) {
        visit("hapticsOn", self.hapticsOn);
        visit("musicOn", self.musicOn);
        visit("soundsOn", self.soundsOn);
    }
};
