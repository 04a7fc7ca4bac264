#!/usr/bin/env bash
# scripts/layers on a small tree of its own: it passes on a tree whose
# includes all point down (system headers and same-folder includes among
# them), and fails on each spelling of an include that points up or sideways,
# and on files of the game that include each other in a circle.
#
# Usage: test_layers.sh <path to scripts/layers>
set -uo pipefail
LAYERS=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
TREE=$(mktemp -d)
trap 'rm -rf "$TREE"' EXIT
failures=0

# A clean tree: engine below space below consoles and deckmap below play below app.
reset_tree() {
    rm -rf "$TREE"/*
    mkdir -p "$TREE"/{platform,engine/sub,crew,space,consoles,screens,deckmap,config,play,app,tests}
    echo '#pragma once' >"$TREE/play/game_state.h"
    echo '#pragma once' >"$TREE/deckmap/deck_map.h"
    echo '#pragma once' >"$TREE/engine/log.h"
    echo '#pragma once' >"$TREE/space/ship.h"
    printf '#include "engine/log.h"\n#include <allegro.h>\n#include <SDL2/SDL.h>\n#include "log.h"\n' >"$TREE/engine/graphic.cpp"
    printf '#include "../log.h"\n' >"$TREE/engine/sub/part.cpp"
    printf '#include "space/ship.h"\n#include <engine/log.h>\n#include "../engine/log.h"\n' >"$TREE/consoles/panel.cpp"
    printf '#include "play/game_state.h"\n' >"$TREE/tests/test_state.cpp"
    printf '#include "play/game_state.h"\n#include "deckmap/deck_map.h"\n' >"$TREE/app/main_loop.cpp"
}

expect() {  # expect <pass|fail> <what> [text the output must hold]
    local want=$1 what=$2 needle=${3:-}
    local output status
    output=$("$LAYERS" "$TREE" 2>&1)
    status=$?
    if [ "$want" = pass ] && [ $status -ne 0 ]; then
        echo "FAIL: $what: expected to pass, exit $status"; echo "$output"; failures=$((failures + 1))
    elif [ "$want" = fail ] && [ $status -eq 0 ]; then
        echo "FAIL: $what: expected to fail, passed"; echo "$output"; failures=$((failures + 1))
    elif [ -n "$needle" ] && ! grep -qF -- "$needle" <<<"$output"; then
        echo "FAIL: $what: output lacks \"$needle\""; echo "$output"; failures=$((failures + 1))
    else
        echo "ok: $what"
    fi
}

reset_tree
expect pass "clean tree" "No upward include, no include circle."
expect pass "clean tree counts every spelling" "consoles  -> engine       2"

# Each spelling of engine/ including play/, one at a time.
while IFS='|' read -r what line; do
    reset_tree
    printf '%s\n' "$line" >>"$TREE/engine/graphic.cpp"
    expect fail "$what" "Upward include: engine/graphic.cpp:5 includes"
done <<'CASES'
quoted|#include "play/game_state.h"
angled|#include <play/game_state.h>
relative|#include "../play/game_state.h"
relative with a dot|#include "./../play/game_state.h"
spaced directive|#  include   <play/game_state.h>
CASES

reset_tree
printf '#include "../../play/game_state.h"\n' >>"$TREE/engine/sub/part.cpp"
expect fail "relative from a subfolder" "Upward include: engine/sub/part.cpp:2 includes"

reset_tree
printf '#include "deckmap/deck_map.h"\n' >>"$TREE/consoles/panel.cpp"
expect fail "sideways between modules of one layer" "deckmap/ is not below consoles/"

reset_tree
mkdir -p "$TREE/newmodule" && echo '#pragma once' >"$TREE/newmodule/x.h"
expect fail "a folder without a layer" "Folder newmodule/ has no place"

reset_tree
printf '#include "ship.h"\n#include "space/ship.h"\n' >"$TREE/space/ship.cpp"
expect pass "a source including its own header" "no include circle"

# Circles of units within one folder: directly, through a third unit, and
# through a source and a relative spelling.
while IFS='|' read -r what circle; do
    reset_tree
    echo '#pragma once' >"$TREE/space/c.h"
    IFS=',' read -ra edges <<<"$circle"
    for edge in "${edges[@]}"; do
        read -r file line <<<"$edge"
        printf '%s\n' "$line" >>"$TREE/space/$file"
    done
    expect fail "$what" "Include circle: "
done <<'CASES'
two headers|a.h #include "space/b.h",b.h #include "space/a.h"
three units|a.cpp #include "space/b.h",b.cpp #include "c.h",c.h #include "a.h"
relative spelling|a.cpp #include "../space/b.h",b.cpp #include "./a.h"
CASES

reset_tree
printf '#include "state_b.h"\n' >"$TREE/tests/state_a.h"
printf '#include "state_a.h"\n' >"$TREE/tests/state_b.h"
expect pass "tests may include each other" "no include circle"

[ $failures -eq 0 ] && echo "all layer cases passed"
exit $((failures > 0))
