#include "tools/controls/manual_page.h"

#include "config/command_line.h"
#include "tools/controls/controls_table.h"

namespace {

std::string Bold(const std::string& text) { return "\\fB" + RoffEscaped(text) + "\\fR"; }
std::string Italic(const std::string& text) { return "\\fI" + RoffEscaped(text) + "\\fR"; }

// A tagged paragraph: the tag on its own line, the text indented under it.
void AppendTagged(std::string& page, const std::string& tag, const std::string& text)
{
    page += ".TP\n" + tag + "\n" + RoffEscaped(text) + "\n";
}

std::string OptionTag(const CommandLineOption& option)
{
    std::string tag;
    if (option.shortName)
        tag += Bold(option.shortName) + ", ";
    tag += Bold(option.name);
    if (option.valueName)
        tag += " " + Italic(option.valueName);
    return tag;
}

void AppendHeader(std::string& page)
{
    page += ".\\\" Written by vantrell_manual_page from the game's own tables; do not edit.\n";
    page += ".TH VANTRELL 6 \"\" \"" + RoffEscaped(VersionLine()) + "\" \"Games\"\n";
    page += ".SH NAME\nvantrell \\- command the crew of a starship in a science\\-fiction game\n";
    page += ".SH SYNOPSIS\n.B vantrell\n[\\fIOPTION\\fR]...\n";
    page += ".SH DESCRIPTION\n";
    page += "Vantrell is a single\\-player science\\-fiction game. Command the six crew of the\n"
            "starship Kalveron: walk them over the deck and a planet, seat them at the five\n"
            "bridge consoles, and fly and fight the ship against twelve hostile ships.\n"
            "The game is an 800 x 600 window and is played with the keyboard only.\n"
            ".PP\n"
            "The launcher starts the game in a working directory of the player's own,\n"
            "where the log and the saved game are written (see\n.BR FILES ).\n"
            "Escape, or the window's close button, saves the game and quits.\n";
}

void AppendOptions(std::string& page)
{
    page += ".SH OPTIONS\n";
    for (int i = 0; i < CommandLineOptionCount(); ++i) {
        const CommandLineOption& option = CommandLineOptions()[i];
        AppendTagged(page, OptionTag(option), option.help);
    }
    page += ".PP\n"
            "At most one of \\fB\\-\\-fullscreen\\fR, \\fB\\-\\-window\\fR and \\fB\\-\\-scale\\fR"
            " may be given, except that\n\\fB\\-\\-window\\fR and \\fB\\-\\-scale\\fR go together.\n";
}

void AppendControls(std::string& page)
{
    page += ".SH CONTROLS\n"
            "Every screen's keys, in the order the tutorial shows them. The keys of the\n"
            "space view answer only while a crew member sits at the console named.\n";
    for (const ControlsList& list : ControlsLists()) {
        // A screen's keys one under another, without a blank line between.
        page += ".SS " + RoffEscaped(SentenceCase(list.heading)) + "\n.PD 0\n";
        for (int k = 0; k < list.count; ++k)
            if (list.keys[k].vk != 0)
                AppendTagged(page, Bold(list.keys[k].key), SentenceCase(list.keys[k].action));
        page += ".PD\n";
    }
}

void AppendFilesAndEnvironment(std::string& page)
{
    page += ".SH FILES\n";
    for (int i = 0; i < FileCount(); ++i)
        AppendTagged(page, Italic(FileHelpRows()[i].path), FileHelpRows()[i].help);
    page += ".PP\n" + RoffEscaped(DirectRunNote()) + "\n";
    page += ".SH ENVIRONMENT\n";
    for (int i = 0; i < EnvironmentCount(); ++i)
        AppendTagged(page, Bold(EnvironmentHelpRows()[i].name), EnvironmentHelpRows()[i].help);
}

void AppendExitStatus(std::string& page)
{
    page += ".SH EXIT STATUS\n";
    AppendTagged(page, Bold("0"), "the player quit, or --help or --version was given");
    AppendTagged(page, Bold("1"), "the game could not start; the log says why");
    AppendTagged(page, Bold("2"), "an option or its value was not understood, or there is no X display");
}

}  // namespace

std::string RoffEscaped(const std::string& text)
{
    std::string out;
    bool lineStart = true;
    for (char c : text) {
        if (lineStart && (c == '.' || c == '\''))
            out += "\\&";
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        lineStart = c == '\n';
    }
    return out;
}

std::string ManualPage()
{
    std::string page;
    AppendHeader(page);
    AppendOptions(page);
    AppendControls(page);
    AppendFilesAndEnvironment(page);
    AppendExitStatus(page);
    return page;
}
