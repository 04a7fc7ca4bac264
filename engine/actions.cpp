#include "engine/actions.h"

#include <algorithm>
#include <cstring>

#include "platform/input_names.h"

namespace {

constexpr bool IdsInPlace()
{
    for (int i = 0; i < ACTION_COUNT; ++i)
        if (ACTION_TABLE[i].id != i)
            return false;
    return true;
}

// A group's actions follow each other, so that its keys are one range.
constexpr bool GroupsContiguous()
{
    for (int g = 0; g < ACTION_GROUP_COUNT; ++g) {
        const ActionGroup group = static_cast<ActionGroup>(g);
        const int first = ActionGroupFirst(group);
        for (int i = first; i < first + ActionGroupSize(group); ++i)
            if (ACTION_TABLE[i].group != group)
                return false;
    }
    return true;
}

static_assert(IdsInPlace(), "every action sits at its own id");
static_assert(GroupsContiguous(), "the actions of a group are one range");

constexpr ActionKeyTable DefaultKeys()
{
    ActionKeyTable table{};
    for (int i = 0; i < ACTION_COUNT; ++i)
        table.rows[i] = ACTION_TABLE[i].keys;
    return table;
}

}  // namespace

// Constant-initialised, so that the screens' tables pointing into it are
// ready before any code runs.
ActionKeyTable ActionKeys = DefaultKeys();

void ResetActionKeys()
{
    for (int i = 0; i < ACTION_COUNT; ++i)
        ActionKeys.rows[i] = ACTION_TABLE[i].keys;
}

namespace {

// The groups the game reads on one screen. The command keys, the toggles and
// the sound keys are read on every screen of play beside its own keys; the
// screens outside play read only their own and the sound keys. While the
// navigation console types, the typing keys stand alone with the sound keys.
constexpr int SCREEN_GROUP_LIMIT = 6;
struct ScreenGroups {
    ActionGroup groups[SCREEN_GROUP_LIMIT];
    int count;
};
constexpr ScreenGroups SCREENS[] = {
    {{GROUP_TITLE_MENU, GROUP_SOUND}, 2},
    {{GROUP_OPTIONS, GROUP_SOUND}, 2},
    {{GROUP_CONTROLS, GROUP_SOUND}, 2},
    {{GROUP_TUTORIAL, GROUP_SOUND}, 2},
    {{GROUP_END_SCREEN, GROUP_SOUND}, 2},
    {{GROUP_FLIGHT, GROUP_DETECTOR, GROUP_WEAPONS, GROUP_COMMAND, GROUP_SCREEN_TOGGLES, GROUP_SOUND}, 6},
    {{GROUP_DECK, GROUP_COMMAND, GROUP_SCREEN_TOGGLES, GROUP_SOUND}, 4},
    {{GROUP_STATUS_CONSOLE, GROUP_COMMAND, GROUP_SCREEN_TOGGLES, GROUP_SOUND}, 4},
    {{GROUP_COMMS_CONSOLE, GROUP_COMMAND, GROUP_SCREEN_TOGGLES, GROUP_SOUND}, 4},
    {{GROUP_NAVIGATION_CONSOLE, GROUP_COMMAND, GROUP_SCREEN_TOGGLES, GROUP_SOUND}, 4},
    {{GROUP_NAVIGATION_TYPING, GROUP_SOUND}, 2},
    {{GROUP_WEAPONS_CONSOLE, GROUP_COMMAND, GROUP_SCREEN_TOGGLES, GROUP_SOUND}, 4},
    {{GROUP_MANUAL_CONSOLE, GROUP_COMMAND, GROUP_SCREEN_TOGGLES, GROUP_SOUND}, 4},
};

bool ScreenReads(const ScreenGroups& screen, ActionGroup group)
{
    for (int i = 0; i < screen.count; ++i)
        if (screen.groups[i] == group)
            return true;
    return false;
}

// The words shown for a changed action's keys: "A", "A OR B", "A, B OR C".
char KeyWords[ACTION_COUNT][64];

bool IsKeyCode(int code) { return code > 0 && !IsPadKey(code) && InputScreenName(code)[0] != '\0'; }

void WriteKeyWords(ActionId id)
{
    KeyHelp& keys = ActionKeys.rows[id];
    char* out = KeyWords[id];
    out[0] = '\0';
    int named[1 + KeyHelp::OTHER_LIMIT];
    int n = 0;
    if (keys.vk != 0)
        named[n++] = keys.vk;
    for (int other : keys.otherVks)
        if (IsKeyCode(other))
            named[n++] = other;
    for (int i = 0; i < n; ++i) {
        const char* joint = i == 0 ? "" : i == n - 1 ? " OR " : ", ";
        std::strncat(out, joint, sizeof KeyWords[id] - std::strlen(out) - 1);
        std::strncat(out, InputScreenName(named[i]), sizeof KeyWords[id] - std::strlen(out) - 1);
    }
    keys.key = out;
}

bool HasCode(const KeyHelp& keys, int code) { return KeyHelpHas(keys, code); }

// Another action read with id that has code, or ACTION_COUNT for none; an
// action that has the code by default beside id's own default is no clash.
ActionId ClashingAction(ActionId id, int code)
{
    for (int other = 0; other < ACTION_COUNT; ++other) {
        const ActionId o = static_cast<ActionId>(other);
        if (o == id || !ActionsReadTogether(id, o) || !HasCode(ActionKeys.rows[o], code))
            continue;
        if (HasCode(ACTION_TABLE[id].keys, code) && HasCode(ACTION_TABLE[o].keys, code))
            continue;
        return o;
    }
    return ACTION_COUNT;
}

}  // namespace

bool ActionRebindable(ActionId id)
{
    const ActionRow& row = ACTION_TABLE[id];
    return row.group != GROUP_WINDOW && row.group != GROUP_NAVIGATION_TYPING && row.group != GROUP_CONTROLS &&
           row.keys.vk == row.keys.lastVk;
}

bool ActionsReadTogether(ActionId a, ActionId b)
{
    for (const ScreenGroups& screen : SCREENS)
        if (ScreenReads(screen, ACTION_TABLE[a].group) && ScreenReads(screen, ACTION_TABLE[b].group))
            return true;
    return false;
}

int ActionCodes(ActionId id, int* codes)
{
    if (!ActionRebindable(id))
        return 0;
    const KeyHelp& keys = ActionKeys.rows[id];
    int n = 0;
    codes[n++] = keys.vk;
    for (int other : keys.otherVks)
        if (other != 0)
            codes[n++] = other;
    return n;
}

bool SetActionCodes(ActionId id, const int* codes, int count, ActionId* inUseBy)
{
    if (!ActionRebindable(id) || count < 1 || count > 1 + KeyHelp::OTHER_LIMIT)
        return false;
    if (codes[0] != 0 && !IsKeyCode(codes[0]))
        return false;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && (codes[i] == 0 || (!IsKeyCode(codes[i]) && !IsPadKey(codes[i]))))
            return false;
        for (int j = 0; j < i; ++j)
            if (codes[j] == codes[i])
                return false;
        const ActionId clash = codes[i] != 0 ? ClashingAction(id, codes[i]) : ACTION_COUNT;
        if (clash != ACTION_COUNT) {
            if (inUseBy)
                *inUseBy = clash;
            return false;
        }
    }
    KeyHelp& keys = ActionKeys.rows[id];
    keys.vk = keys.lastVk = codes[0];
    for (int i = 0; i < KeyHelp::OTHER_LIMIT; ++i)
        keys.otherVks[i] = i + 1 < count ? codes[i + 1] : 0;
    if (ActionChanged(id))
        WriteKeyWords(id);
    else
        keys.key = ACTION_TABLE[id].keys.key;
    return true;
}

BindResult BindAction(ActionId id, int code, ActionId* inUseBy)
{
    if (!ActionRebindable(id))
        return BIND_NOT_REBINDABLE;
    if (!IsKeyCode(code) && !IsPadKey(code))
        return BIND_NOT_AN_INPUT;
    int current[1 + KeyHelp::OTHER_LIMIT];
    const int had = ActionCodes(id, current);
    // The first key, then the other codes without the one given.
    int codes[1 + KeyHelp::OTHER_LIMIT];
    int n = 0;
    codes[n++] = current[0];
    for (int i = 1; i < had; ++i)
        if (current[i] != code)
            codes[n++] = current[i];
    if (!IsPadKey(code)) {
        codes[0] = code;
    } else {
        // The first pad input is replaced, else one is added; a full row
        // gives up its last code.
        int at = n;
        for (int i = 1; i < n; ++i) {
            if (IsPadKey(codes[i])) {
                at = i;
                break;
            }
        }
        if (at == 1 + KeyHelp::OTHER_LIMIT)
            at = KeyHelp::OTHER_LIMIT;
        codes[at] = code;
        n = std::max(n, at + 1);
    }
    ActionId clash = ACTION_COUNT;
    if (SetActionCodes(id, codes, n, &clash))
        return BIND_DONE;
    if (inUseBy)
        *inUseBy = clash;
    return clash != ACTION_COUNT ? BIND_IN_USE : BIND_NOT_AN_INPUT;
}

void ClearOtherKeys(ActionId id)
{
    if (!ActionRebindable(id))
        return;
    int codes[1 + KeyHelp::OTHER_LIMIT];
    const int n = ActionCodes(id, codes);
    int kept = 1;
    for (int i = 1; i < n; ++i)
        if (IsPadKey(codes[i]))
            codes[kept++] = codes[i];
    SetActionCodes(id, codes, kept);
}

bool ActionChanged(ActionId id)
{
    const KeyHelp& now = ActionKeys.rows[id];
    const KeyHelp& was = ACTION_TABLE[id].keys;
    if (now.vk != was.vk || now.lastVk != was.lastVk)
        return true;
    for (int i = 0; i < KeyHelp::OTHER_LIMIT; ++i)
        if (now.otherVks[i] != was.otherVks[i])
            return true;
    return false;
}

ActionId ActionNamed(const char* name)
{
    for (const ActionRow& row : ACTION_TABLE)
        if (std::strcmp(row.name, name) == 0)
            return row.id;
    return ACTION_COUNT;
}
