// Pieces shared by the harness's source files; not for tests.
#pragma once

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"

namespace e2e {

constexpr Ms POLL_INTERVAL(10);

inline void SleepFor(Ms ms) { std::this_thread::sleep_for(ms); }

// argv/envp arrays prepared before fork: the child may only make
// async-signal-safe calls.
struct ExecArgs {
    std::vector<std::string> storage;
    std::vector<char*> pointers;
    void Add(const std::string& s) { storage.push_back(s); }
    // For an environment: "NAME=value" replaces any NAME, a bare "NAME"
    // removes it.
    void Override(const std::string& entry)
    {
        const std::string name = entry.substr(0, entry.find('='));
        storage.erase(std::remove_if(storage.begin(), storage.end(),
                                     [&](const std::string& s) { return s.compare(0, name.size() + 1, name + "=") == 0; }),
                      storage.end());
        if (entry.find('=') != std::string::npos)
            storage.push_back(entry);
    }
    char** Build()
    {
        pointers.clear();
        for (std::string& s : storage)
            pointers.push_back(s.data());
        pointers.push_back(nullptr);
        return pointers.data();
    }
};

// The first viewable window titled title at or under w (never the root
// itself), 0 for none. The title is WM_NAME, else _NET_WM_NAME in UTF-8
// (weston sets only that). With an owner above 0, only a window that names
// no process, or names owner or a process owner started (_NET_WM_PID), is
// taken: several games may share one server.
XWindow FindViewableWindow(struct _XDisplay* display, XWindow w, const std::string& title, int owner = 0);

}  // namespace e2e
