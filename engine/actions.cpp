#include "engine/actions.h"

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
