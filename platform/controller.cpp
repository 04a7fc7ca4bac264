#include "platform/controller.h"

#include <SDL2/SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/input_names.h"
#include "platform/keys.h"

namespace {

// The analog inputs the game reads: an axis and the pad codes of its two
// halves (0 for a half that presses nothing: a trigger has no negative side).
struct AnalogInput {
    SDL_GameControllerAxis axis;
    int lowVk;
    int highVk;
};
const AnalogInput ANALOG[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, VKEY_STICK_LEFT, VKEY_STICK_RIGHT},
    {SDL_CONTROLLER_AXIS_LEFTY, VKEY_STICK_UP, VKEY_STICK_DOWN},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0, VKEY_BUTTON_LEFT_TRIGGER},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0, VKEY_BUTTON_RIGHT_TRIGGER},
};
constexpr int ANALOG_COUNT = sizeof ANALOG / sizeof ANALOG[0];

struct AnalogState {
    bool armed = false;  // seen at rest since the pad was opened
    bool lowDown = false;
    bool highDown = false;
};

struct Pad {
    SDL_GameController* handle = nullptr;
    SDL_JoystickID id = -1;
    AnalogState analog[ANALOG_COUNT];
};

struct ControllerState {
    bool started = false;
    Pad pads[PAD_SLOT_LIMIT];
    std::string mappingsFolder;
    ControllerLogListener listener = nullptr;
};
ControllerState State;

void Log(const std::string& line)
{
    if (State.listener) {
        State.listener(line.c_str());
        return;
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

const char* PadName(SDL_GameController* handle)
{
    const char* name = SDL_GameControllerName(handle);
    return name && *name ? name : "unnamed controller";
}

int SlotOf(SDL_JoystickID id)
{
    for (int slot = 0; slot < PAD_SLOT_LIMIT; ++slot)
        if (State.pads[slot].handle && State.pads[slot].id == id)
            return slot;
    return -1;
}

int FreeSlot()
{
    for (int slot = 0; slot < PAD_SLOT_LIMIT; ++slot)
        if (!State.pads[slot].handle)
            return slot;
    return -1;
}

bool AtRest(int value) { return value > -STICK_RELEASE_THRESHOLD && value < STICK_RELEASE_THRESHOLD; }

// One half of an axis: presses past the press threshold, lets go within the
// release threshold, keeps its state in between.
void FeedHalf(int slot, int vk, bool& down, int magnitude)
{
    if (!vk)
        return;
    if (!down && magnitude >= STICK_PRESS_THRESHOLD) {
        down = true;
        NotePadPressed(slot, vk);
    } else if (down && magnitude < STICK_RELEASE_THRESHOLD) {
        down = false;
        NotePadReleased(slot, vk);
    }
}

void FeedAxis(int slot, int axis, int value)
{
    for (int a = 0; a < ANALOG_COUNT; ++a) {
        if (ANALOG[a].axis != axis)
            continue;
        AnalogState& s = State.pads[slot].analog[a];
        // Off its rest since the pad was opened: nothing until it comes back.
        if (!s.armed) {
            s.armed = AtRest(value);
            return;
        }
        FeedHalf(slot, ANALOG[a].lowVk, s.lowDown, -value);
        FeedHalf(slot, ANALOG[a].highVk, s.highDown, value);
        return;
    }
}

int OpenCount()
{
    int count = 0;
    for (const Pad& pad : State.pads)
        count += pad.handle != nullptr;
    return count;
}

void OpenPad(int deviceIndex)
{
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // SDL reports a pad present at the start once for the start and may
    // report it again; it is opened once.
    if (id < 0 || SlotOf(id) >= 0)
        return;
    int slot = FreeSlot();
    if (slot < 0) {
        Log("Game controller not used: " + std::to_string(PAD_SLOT_LIMIT) + " are open already");
        return;
    }
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) {
        Log(std::string("Game controller cannot be opened: ") + SDL_GetError());
        return;
    }
    Pad& pad = State.pads[slot];
    pad = Pad();
    pad.handle = handle;
    pad.id = id;
    for (int a = 0; a < ANALOG_COUNT; ++a)
        pad.analog[a].armed = AtRest(SDL_GameControllerGetAxis(handle, ANALOG[a].axis));
    Log(std::string("Game controller opened: ") + PadName(handle) + " (" + std::to_string(OpenCount()) + " open)");
}

void ClosePad(int slot, bool logged)
{
    Pad& pad = State.pads[slot];
    ReleasePadKeys(slot);
    std::string name = PadName(pad.handle);
    SDL_GameControllerClose(pad.handle);
    pad = Pad();
    if (logged)
        Log("Game controller closed: " + name + " (" + std::to_string(OpenCount()) + " open)");
}

void NoteUnmappedJoystick(int deviceIndex)
{
    if (SDL_IsGameController(deviceIndex))
        return;
    const char* name = SDL_JoystickNameForIndex(deviceIndex);
    Log(std::string("Joystick without a game controller mapping, not used: ") + (name ? name : "unnamed"));
}

// The number of mappings added; 0 for no file, -1 for a file SDL refused.
int AddMappingsFrom(const std::string& folder)
{
    std::string path = folder + "/gamecontrollerdb.txt";
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return 0;
        Log("Game controller mappings of " + path + " not read: " + std::strerror(errno));
        return -1;
    }
    // SDL would read a folder's size as a huge one and wait on a named pipe
    // for ever: only a file is handed to it.
    if (!S_ISREG(info.st_mode)) {
        Log("Game controller mappings of " + path + " not read: not a regular file");
        return -1;
    }
    int added = SDL_GameControllerAddMappingsFromFile(path.c_str());
    if (added < 0)
        Log("Game controller mappings of " + path + " not read: " + SDL_GetError());
    else
        Log("Game controller mappings: " + std::to_string(added) + " added from " + path);
    return added < 0 ? -1 : added;
}

}  // namespace

bool StartControllers()
{
    if (State.started)
        return true;
    // The game's own quit signals stay in charge (the window sets the same).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Buttons by their place: south is south on every pad, where SDL would
    // otherwise swap a and b on pads that print the letters the other way.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log(std::string("Game controllers cannot be used: ") + SDL_GetError());
        return false;
    }
    State.started = true;
    if (!State.mappingsFolder.empty())
        AddMappingsFrom(State.mappingsFolder);
    return true;
}

void StopControllers()
{
    if (!State.started)
        return;
    for (int slot = 0; slot < PAD_SLOT_LIMIT; ++slot)
        if (State.pads[slot].handle)
            ClosePad(slot, false);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    State.started = false;
}

bool ControllersStarted() { return State.started; }

int LoadControllerMappings(const std::string& folder)
{
    State.mappingsFolder = folder;
    return State.started ? AddMappingsFrom(folder) : 0;
}

void HandleControllerEvent(const SDL_Event& e)
{
    if (!State.started)
        return;
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: OpenPad(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: {
        int slot = SlotOf(e.cdevice.which);
        if (slot >= 0)
            ClosePad(slot, true);
        break;
    }
    case SDL_JOYDEVICEADDED: NoteUnmappedJoystick(e.jdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        int slot = SlotOf(e.cbutton.which);
        int vk = PadCodeForButton(e.cbutton.button);
        if (slot < 0 || !vk)
            break;
        if (e.type == SDL_CONTROLLERBUTTONDOWN)
            NotePadPressed(slot, vk);
        else
            NotePadReleased(slot, vk);
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        int slot = SlotOf(e.caxis.which);
        if (slot >= 0)
            FeedAxis(slot, e.caxis.axis, e.caxis.value);
        break;
    }
    default: break;
    }
}

void PumpControllerEvents()
{
    if (!State.started)
        return;
    SDL_PumpEvents();
    SDL_Event events[16];
    int count;
    // Joystick and controller events alike, so that neither piles up.
    while ((count = SDL_PeepEvents(events, 16, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_FINGERDOWN - 1)) > 0)
        for (int i = 0; i < count; ++i)
            HandleControllerEvent(events[i]);
}

int OpenControllerCount() { return OpenCount(); }

void SetControllerLogListener(ControllerLogListener listener) { State.listener = listener; }

void ResetControllers()
{
    StopControllers();
    State = ControllerState();
}
