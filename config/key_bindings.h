// The keys the player changed, kept in settings.ini: one line per action that
// differs from its defaults, "key_<action> = <inputs>", the inputs named as
// SDL names them (platform/input_names.h: "Return", "A", "Pad a") and
// separated by ", ", the keyboard's first. The settings module reads and
// writes these lines with its own; the keys in force are engine/actions.h's.
#pragma once

#include <cstddef>
#include <string>

// Whether a settings key is a key binding's ("key_" and an action's name).
bool IsBindingKey(const std::string& key);
// Gives the action of the key the inputs of value. False, with the problem
// for the log, when the action, an input or the inputs together cannot be
// taken; the action then keeps its defaults.
bool ReadBindingLine(const std::string& key, const std::string& value, std::string& problem);
// The lines of every changed action, under a comment line; empty when none
// changed.
std::string BindingLines();
// The most BindingLines can ever take, for the file's size limit.
size_t LongestBindingLines();
