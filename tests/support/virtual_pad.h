// A game controller for tests: SDL's virtual joystick with the game
// controller layout, so that SDL's own mapping turns its buttons and axes
// into controller events, which the game reads as it reads a real pad's.
#pragma once

#include <SDL2/SDL.h>

#include <string>

// A pad SDL sees as a game controller with every standard button and axis:
// buttons by SDL_GameControllerButton, axes by SDL_GameControllerAxis.
class VirtualPad {
public:
    explicit VirtualPad(const char* name = "Vantrell test pad");
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // Each change is read by SDL at once, so that the events of several
    // changes queue up in order before the key layer's pass reads them.
    void Button(int button, bool down);
    void Axis(int axis, int value);
    // A trigger by the controller layer's value (0 at rest to 32767): SDL
    // maps the virtual axis's whole range onto it.
    void Trigger(int axis, int value) { Axis(axis, value * 2 - 32768); }

    void Unplug();
    std::string Guid() const;

private:
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID id = -1;
    SDL_JoystickGUID guid{};
};
