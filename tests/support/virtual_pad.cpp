/*
 * Attaches a virtual joystick to SDL, keeps its handle, instance id and GUID, and sets its inputs
 * through the handle until Unplug takes the device away.
 */
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

VirtualPad::VirtualPad(const char* name)
{
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    // A vendor and product of its own give the pad a GUID that mappings of
    // the player's (environment, mappings file) can name.
    desc.vendor_id = 0x7e57;
    desc.product_id = 0x0001;
    int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    EXPECT_NE(joystick, nullptr) << SDL_GetError();
    id = joystick ? SDL_JoystickInstanceID(joystick) : -1;
    // Kept as a copy, so Guid() still answers after Unplug.
    guid = index >= 0 ? SDL_JoystickGetDeviceGUID(index) : SDL_JoystickGUID{};
}

void VirtualPad::Button(int button, bool down)
{
    SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
    SDL_JoystickUpdate();
}

void VirtualPad::Axis(int axis, int value)
{
    // The value must fit -32768 to 32767; Trigger's 0 arrives here as -32768 and its 32767 as
    // 32766.
    SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(value));
    SDL_JoystickUpdate();
}

void VirtualPad::Unplug()
{
    // The destructor calls this again after an explicit Unplug; the null handle ends that second
    // call.
    if (!joystick)
        return;
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    // Device indices shift as joysticks come and go, so the pad is found by its instance id.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id)
            SDL_JoystickDetachVirtual(i);
    SDL_JoystickUpdate();
}

std::string VirtualPad::Guid() const
{
    // 32 hex digits and the terminator.
    char text[33];
    SDL_JoystickGetGUIDString(guid, text, sizeof text);
    return text;
}
