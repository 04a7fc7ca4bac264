/*
 * Gathers the key tables of the menu, options, controls, tutorial and end screens into one ordered
 * set of lists and renders it as Markdown. ControlsTableMarkdown walks that set and appends one
 * section per list to a single string, passing headings and actions through SentenceCase but
 * leaving key names as written.
 */
#include "tools/controls/controls_table.h"

#include <cctype>

#include "app/tutorial_pages.h"
#include "screens/controls_screen.h"
#include "screens/end_screen.h"
#include "screens/options_screen.h"
#include "screens/title_menu.h"

namespace {

// A list whose entries all have vk 0 still gets its heading and an empty table.
void AppendList(std::string& out, const ControlsList& list)
{
    out += "### " + SentenceCase(list.heading) + "\n\n";
    out += "| key | what it does |\n|---|---|\n";
    // The keyboard's keys: an action of the controller's alone has none.
    for (int k = 0; k < list.count; ++k)
        if (list.keys[k].vk != 0)
            out += std::string("| ") + list.keys[k].key + " | " + SentenceCase(list.keys[k].action) + " |\n";
    out += "\n";
}

}  // namespace

// The game writes everything in capitals; the README and the manual page read
// better in sentence case.
std::string SentenceCase(const char* text)
{
    std::string out;
    // Stays true past digits, blanks and punctuation, so "1-6 PICK" becomes "1-6 Pick".
    bool first = true;
    for (const char* p = text; *p; ++p) {
        // The cctype functions are undefined for negative values, which a plain char may hold.
        auto c = static_cast<unsigned char>(*p);
        out.push_back(static_cast<char>(first ? std::toupper(c) : std::tolower(c)));
        if (std::isalpha(c))
            first = false;
    }
    // Runs after the lowering, so the search needs only one spelling; a name opening the text
    // already has its capital.
    for (size_t at = out.find("kalveron"); at != std::string::npos; at = out.find("kalveron", at + 1))
        out[at] = 'K';
    return out;
}

// The lists borrow their headings and key arrays, which must outlive the result.
std::vector<ControlsList> ControlsLists()
{
    std::vector<ControlsList> lists = {{"TITLE MENU", TITLE_MENU_KEYS, TITLE_KEY_COUNT},
                                       {"OPTIONS SCREEN", OPTIONS_KEYS, OPTIONS_KEY_COUNT},
                                       {"CONTROLS PAGE", CONTROLS_KEYS, CONTROLS_KEY_COUNT}};
    for (int p = 0; p < TutorialPageCount(); ++p) {
        const TutorialPage& page = TutorialPages()[p];
        // The controller's page names pad inputs; these tables list keys.
        for (int l = 0; l < page.listCount; ++l)
            if (!page.lists[l].controller)
                lists.push_back({page.lists[l].heading, page.lists[l].keys, page.lists[l].count});
    }
    lists.push_back({"END OF THE BATTLE", END_SCREEN_KEYS, END_KEY_COUNT});
    return lists;
}

std::string ControlsTableMarkdown()
{
    std::string out;
    for (const ControlsList& list : ControlsLists())
        AppendList(out, list);
    return out;
}
