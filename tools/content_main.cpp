// vantrell_content: writes every picture and sound of the game.
//
//   vantrell_content --out GAME_DIR --data DATA_DIR --font FONT.ttf [--only NAME]
//   vantrell_content --contact-sheet GAME_DIR OUT.png
//
// The output depends only on the inputs: fixed seeds, no clock, no threads
// racing on shared state, so two runs give the same bytes.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content.h"

namespace fs = std::filesystem;

// Returns false only when the file cannot be opened; an empty file loads as no entries. Entries
// are added to those already held, so a second Load on the same object merges the two files.
bool DataFile::Load(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        // '#' starts a comment at the start of a line or after a blank;
        // inside a word it is a sharp ("C#5").
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                line.erase(i);
                break;
            }
        // Splitting on whitespace also drops tabs, repeated blanks and a trailing carriage return.
        // Blank and comment-only lines yield no key and are skipped.
        std::istringstream words(line);
        std::string key, word;
        if (!(words >> key))
            continue;
        std::vector<std::string> values;
        while (words >> word)
            values.push_back(word);
        // This test has to come before the assignment below, which creates the entry. A repeated
        // key keeps its first place but takes its last values: "a 1", "b 2", "a 3" gives the order
        // a, b with a holding 3.
        if (!entries.count(key))
            order.push_back(key);
        entries[key] = values;
    }
    return true;
}

const std::vector<std::string>& DataFile::Values(const std::string& key) const
{
    // Static, so that the reference returned for a missing key stays valid after the call.
    static const std::vector<std::string> none;
    auto it = entries.find(key);
    return it == entries.end() ? none : it->second;
}

std::string DataFile::Text(const std::string& key) const
{
    std::string out;
    for (const std::string& v : Values(key))
        out += (out.empty() ? "" : " ") + v;
    return out;
}

Colour ContentContext::Paint(const std::string& name) const
{
    const std::vector<std::string>& v = palette.Values(name);
    // An entry with more or fewer than three values is treated like a missing one: both print the
    // message and return the stand-out colour, and the run goes on.
    if (v.size() != 3) {
        std::fprintf(stderr, "vantrell_content: palette has no colour '%s'\n", name.c_str());
        return Rgb(255, 0, 64);
    }
    return Rgb(std::atoi(v[0].c_str()), std::atoi(v[1].c_str()), std::atoi(v[2].c_str()));
}

namespace {

struct Step {
    const char* name;
    bool (*run)(const ContentContext&);
};

// The table order is the run order, and the names are what --only is compared with.
const Step STEPS[] = {
    {"fonts", WriteFontSheet},       {"ships", WriteShipSheet},     {"crew", WriteCrewSheet},
    {"shiptiles", WriteShipTiles},   {"planettiles", WritePlanetTiles}, {"bodies", WriteSunAndPlanets},
    {"controls", WriteControls},     {"explosions", WriteExplosions}, {"console", WriteConsole},
    {"status", WriteStatus},         {"portraits", WritePortraits}, {"title", WriteTitle},
    {"music", WriteTitleMusic},      {"effects", WriteSoundEffects}, {"ambient", WriteAmbientTracks},
    {"icons", WriteIcons},
};

int Usage()
{
    std::fprintf(stderr,
                 "usage: vantrell_content --out GAME_DIR --data DATA_DIR --font FONT.ttf [--only STEP]\n"
                 "       vantrell_content --contact-sheet GAME_DIR OUT.png\n");
    return 2;
}

int Generate(ContentContext& ctx, const std::string& only)
{
    std::error_code ec;
    // With ec passed, a failure here does not throw, and directories that already exist are no
    // error. Both must be in place before the steps open files in them.
    fs::create_directories(ctx.outDir + "/images", ec);
    fs::create_directories(ctx.outDir + "/sounds", ec);
    // The steps get ctx as const, so both tables have to be filled before the first one runs.
    if (!ctx.palette.Load(ctx.dataDir + "/palette.txt") || !ctx.texts.Load(ctx.dataDir + "/texts.txt")) {
        std::fprintf(stderr, "vantrell_content: cannot read palette.txt or texts.txt in %s\n", ctx.dataDir.c_str());
        return 1;
    }
    auto start = std::chrono::steady_clock::now();
    int failures = 0;
    for (const Step& step : STEPS) {
        if (!only.empty() && only != step.name)
            continue;
        auto t0 = std::chrono::steady_clock::now();
        bool ok = step.run(ctx);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::printf("vantrell_content: %-12s %s %7.0f ms\n", step.name, ok ? "ok    " : "FAILED", ms);
        // A failed step is only counted, so the later ones still run; any failure makes the exit
        // status 1.
        if (!ok)
            ++failures;
    }
    double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("vantrell_content: done in %.1f s, %d failure(s)\n", total, failures);
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // Tested before the options because this form has an even argc, which the check after the loop
    // rejects.
    if (argc == 4 && std::strcmp(argv[1], "--contact-sheet") == 0)
        return WriteContactSheet(argv[2], argv[3]) ? 0 : 1;

    ContentContext ctx;
    std::string only;
    // Options come in pairs, so a valid argc is odd. With "--out g --data" argc is 4: the loop
    // reads one pair and stops at i = 3, leaving the lone "--data" for the parity test below.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string opt = argv[i];
        if (opt == "--out")
            ctx.outDir = argv[i + 1];
        else if (opt == "--data")
            ctx.dataDir = argv[i + 1];
        else if (opt == "--font")
            ctx.fontPath = argv[i + 1];
        else if (opt == "--only")
            only = argv[i + 1];
        else
            return Usage();
    }
    if (ctx.outDir.empty() || ctx.dataDir.empty() || ctx.fontPath.empty() || argc % 2 == 0)
        return Usage();
    return Generate(ctx, only);
}
