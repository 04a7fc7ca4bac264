/*
 * Converts key bindings between lines of the settings file and the codes the actions hold. It
 * keeps no state of its own: ReadBindingLine hands parsed codes to SetActionCodes, and
 * BindingLines fetches them back with ActionCodes for the actions that changed. The settings
 * module asks IsBindingKey before looking up its own keys, and uses LongestBindingLines to reserve
 * room in the file.
 */
#include "config/key_bindings.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/actions.h"
#include "platform/input_names.h"
#include "platform/keys.h"

namespace {

const char* const BINDING_PREFIX = "key_";
const char* const BINDING_SEPARATOR = ", ";
const char* const BINDINGS_HEADER =
    "# Keys changed from their defaults, by action, with SDL's names of the keys (a game controller's as \"Pad a\").";

constexpr int CODE_LIMIT = 1 + KeyHelp::OTHER_LIMIT;

// The names of a value: split at ", "; a key named "," stays whole.
std::vector<std::string> Names(const std::string& value)
{
    std::vector<std::string> names;
    size_t start = 0;
    for (;;) {
        // The search starts one past the name's first character, so a separator cannot match
        // there: ",, A" gives "," and "A". An empty value gives one empty name, not an empty list.
        size_t at = value.find(BINDING_SEPARATOR, start == 0 ? 1 : start + 1);
        if (at == std::string::npos) {
            names.push_back(value.substr(start));
            return names;
        }
        names.push_back(value.substr(start, at - start));
        start = at + std::strlen(BINDING_SEPARATOR);
    }
}

}  // namespace

bool IsBindingKey(const std::string& key) { return key.compare(0, std::strlen(BINDING_PREFIX), BINDING_PREFIX) == 0; }

// The key must have passed IsBindingKey, as the prefix is skipped unchecked. Codes are handed over
// only after the last name is read, so a bad name midway sets nothing.
bool ReadBindingLine(const std::string& key, const std::string& value, std::string& problem)
{
    const ActionId id = ActionNamed(key.c_str() + std::strlen(BINDING_PREFIX));
    if (id == ACTION_COUNT) {
        problem = "no action of the game is named so; the line is dropped";
        return false;
    }
    if (!ActionRebindable(id)) {
        problem = "its keys cannot be changed; the line is dropped";
        return false;
    }
    // The keyboard's keys first, the first of them the action's first key.
    int keys[CODE_LIMIT], pads[CODE_LIMIT];
    int keyCount = 0, padCount = 0;
    for (const std::string& name : Names(value)) {
        const int code = InputFromSettingsName(name);
        if (code == 0) {
            problem = "'" + name + "' is no key the game knows; the default keys are used";
            return false;
        }
        int& count = IsPadKey(code) ? padCount : keyCount;
        // Counted for each kind separately and tested before the store, so neither array overruns;
        // together they fit the 2 * CODE_LIMIT of codes.
        if (count == CODE_LIMIT) {
            problem = "more than " + std::to_string(CODE_LIMIT) + " inputs; the default keys are used";
            return false;
        }
        (IsPadKey(code) ? pads : keys)[count++] = code;
    }
    int codes[2 * CODE_LIMIT];
    int n = 0;
    // Slot 0 belongs to the keyboard: "Pad a, Return, A" becomes Return, A, Pad a, while "Pad a"
    // alone becomes 0, Pad a. BindingLines skips a 0 when writing.
    codes[n++] = keyCount > 0 ? keys[0] : 0;
    for (int i = 1; i < keyCount; ++i)
        codes[n++] = keys[i];
    for (int i = 0; i < padCount; ++i)
        codes[n++] = pads[i];
    ActionId inUseBy = ACTION_COUNT;
    if (!SetActionCodes(id, codes, n, &inUseBy)) {
        problem = inUseBy != ACTION_COUNT ? std::string("an input is ") + ACTION_TABLE[inUseBy].name +
                                                "'s on the same screen; the default keys are used"
                                          : "the inputs do not fit the action; the default keys are used";
        return false;
    }
    return true;
}

std::string BindingLines()
{
    std::string text;
    for (const ActionRow& row : ACTION_TABLE) {
        if (!ActionChanged(row.id))
            continue;
        int codes[CODE_LIMIT];
        const int n = ActionCodes(row.id, codes);
        std::string names;
        for (int i = 0; i < n; ++i) {
            if (codes[i] == 0)
                continue;
            names += (names.empty() ? "" : BINDING_SEPARATOR) + InputSettingsName(codes[i]);
        }
        text += std::string(BINDING_PREFIX) + row.name + " = " + names + "\n";
    }
    return text.empty() ? text : "\n" + std::string(BINDINGS_HEADER) + "\n" + text;
}

size_t LongestBindingLines()
{
    size_t longestName = 0;
    for (int i = 0; i < InputCodeCount(); ++i)
        longestName = std::max(longestName, InputSettingsName(InputCodeAt(i)).size());
    size_t size = 1 + std::strlen(BINDINGS_HEADER) + 1;
    // Mirrors the line BindingLines builds and must change with it: an action name of 5 letters
    // takes 4 + 5 + 3 + 1 = 13 bytes besides its inputs, the 3 being " = " and the 1 the newline.
    // Unchanged actions are counted too, since the player may change them later.
    for (const ActionRow& row : ACTION_TABLE)
        size += std::strlen(BINDING_PREFIX) + std::strlen(row.name) + 3 +
                CODE_LIMIT * (longestName + std::strlen(BINDING_SEPARATOR)) + 1;
    return size;
}
