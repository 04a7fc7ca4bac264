// Map compiler: turns a hand-editable deck-map source (one character per cell
// and a legend per layer) into the game's map file of hexadecimal tile codes.
//
// Source format (lines starting with ';' are comments):
//
//   map <width> <height>
//   layers base [A] object        the layers, in the order the file holds them
//   legend <layer>                then one line per character:
//   <char> <value> <description>  the character is the first of the line
//   layer <name>                  then <height> rows of <width> characters
//   layer <name> fill <code>      a layer with the same code in every cell
//
// A value is a tile code (decimal), several codes a|b|c (chosen per cell by a
// fixed hash of its place, for floors that should not repeat visibly), or an
// autotile:
//   N+open:CHARS  N plus the sides (N 1, E 2, S 4, W 8) whose neighbour in the
//                 same grid is not one of CHARS; walls show their edge there
//   N+join:CHARS  N plus the sides whose neighbour is one of CHARS; paths and
//                 fences continue there
// Off-map neighbours are neither open nor joined.
//
// Usage: vantrell_map_compiler <source> <output>. Any error names the source
// line and ends with exit code 1 without writing the output.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int TILE_CODES = 432;

struct CellValue {
    std::vector<int> codes;  // one code, or the variants
    bool autotile = false;
    bool join = false;       // join: count neighbours in the set; open: not in it
    std::string set;
};

struct Layer {
    std::string name;
    std::vector<std::string> rows;
    bool filled = false;
    int fill = 0;
};

struct Source {
    std::string path;
    int width = 0, height = 0;
    std::vector<std::string> order;
    std::map<std::string, std::map<char, CellValue>> legends;
    std::map<std::string, Layer> layers;
};

[[noreturn]] void Fail(const std::string& path, int line, const std::string& what)
{
    std::cerr << path << ":" << line << ": " << what << "\n";
    std::exit(1);
}

bool ParseCode(const std::string& text, int& code)
{
    if (text.empty() || text.size() > 4)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    code = std::atoi(text.c_str());
    return code >= 0 && code < TILE_CODES;
}

bool ParseValue(const std::string& text, CellValue& value)
{
    size_t plus = text.find('+');
    if (plus != std::string::npos) {
        std::string rule = text.substr(plus + 1);
        int base = 0;
        if (!ParseCode(text.substr(0, plus), base) || base + 15 >= TILE_CODES)
            return false;
        value.codes = {base};
        value.autotile = true;
        if (rule.rfind("open:", 0) == 0)
            value.join = false;
        else if (rule.rfind("join:", 0) == 0)
            value.join = true;
        else
            return false;
        value.set = rule.substr(5);
        return true;
    }
    std::stringstream parts(text);
    for (std::string part; std::getline(parts, part, '|');) {
        int code = 0;
        if (!ParseCode(part, code))
            return false;
        value.codes.push_back(code);
    }
    return !value.codes.empty();
}

Source ReadSource(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        Fail(path, 0, "cannot be opened");
    Source s;
    s.path = path;
    std::string line, legend;
    Layer* grid = nullptr;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (grid && !grid->filled && static_cast<int>(grid->rows.size()) < s.height) {
            if (static_cast<int>(line.size()) != s.width)
                Fail(path, lineNo, "row " + std::to_string(grid->rows.size()) + " of layer " + grid->name + " has " +
                                       std::to_string(line.size()) + " cells, not " + std::to_string(s.width));
            grid->rows.push_back(line);
            continue;
        }
        if (line.empty() || line[0] == ';')
            continue;
        std::stringstream words(line);
        std::string keyword;
        words >> keyword;
        if (!legend.empty() && keyword.size() >= 1 && line.size() >= 2 && line[1] == ' ' &&
            keyword != "map" && keyword != "layers" && keyword != "legend" && keyword != "layer") {
            std::string token;
            words >> token;
            CellValue value;
            if (!ParseValue(token, value))
                Fail(path, lineNo, "bad tile value '" + token + "' (codes are 0.." + std::to_string(TILE_CODES - 1) + ")");
            if (s.legends[legend].count(line[0]))
                Fail(path, lineNo, std::string("character '") + line[0] + "' defined twice");
            s.legends[legend][line[0]] = value;
        } else if (keyword == "map") {
            words >> s.width >> s.height;
            if (s.width <= 0 || s.height <= 0 || s.width > 1000 || s.height > 1000)
                Fail(path, lineNo, "bad map size");
        } else if (keyword == "layers") {
            for (std::string name; words >> name;)
                s.order.push_back(name);
        } else if (keyword == "legend") {
            words >> legend;
            grid = nullptr;
        } else if (keyword == "layer") {
            legend.clear();
            std::string name, fill;
            words >> name >> fill;
            grid = &s.layers[name];
            grid->name = name;
            if (fill == "fill") {
                grid->filled = true;
                if (!(words >> grid->fill) || grid->fill < 0 || grid->fill >= TILE_CODES)
                    Fail(path, lineNo, "bad fill code");
            }
        } else {
            Fail(path, lineNo, "unexpected line");
        }
    }
    if (grid && !grid->filled && static_cast<int>(grid->rows.size()) != s.height)
        Fail(path, lineNo, "layer " + grid->name + " has too few rows");
    return s;
}

void CheckLayerOrder(const Source& s)
{
    const std::vector<std::vector<std::string>> allowed = {{"base", "object"}, {"base", "A", "object"}};
    bool ok = false;
    for (const auto& a : allowed)
        ok = ok || a == s.order;
    if (!ok)
        Fail(s.path, 0, "layers must be 'base object' or 'base A object'");
    for (const std::string& name : s.order)
        if (!s.layers.count(name))
            Fail(s.path, 0, "layer " + name + " is missing");
}

uint32_t CellHash(int column, int row)
{
    uint32_t h = static_cast<uint32_t>(column) * 73856093u ^ static_cast<uint32_t>(row) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

int CodeAt(const Source& s, const Layer& layer, const std::map<char, CellValue>& legend, int column, int row)
{
    char c = layer.rows[row][column];
    auto it = legend.find(c);
    if (it == legend.end())
        Fail(s.path, 0, std::string("layer ") + layer.name + " uses character '" + c + "' at column " +
                            std::to_string(column) + ", row " + std::to_string(row) + ", which has no legend entry");
    const CellValue& v = it->second;
    if (!v.autotile)
        return v.codes[CellHash(column, row) % v.codes.size()];
    const int dc[4] = {0, 1, 0, -1}, dr[4] = {-1, 0, 1, 0};
    int sides = 0;
    for (int i = 0; i < 4; ++i) {
        int nc = column + dc[i], nr = row + dr[i];
        if (nc < 0 || nr < 0 || nc >= s.width || nr >= s.height)
            continue;
        bool inSet = v.set.find(layer.rows[nr][nc]) != std::string::npos;
        if (inSet == v.join)
            sides |= 1 << i;
    }
    return v.codes[0] + sides;
}

std::string Compile(const Source& s)
{
    std::ostringstream out;
    for (const std::string& name : s.order) {
        const Layer& layer = s.layers.at(name);
        auto legend = s.legends.find(name);
        if (!layer.filled && legend == s.legends.end())
            Fail(s.path, 0, "layer " + name + " has no legend");
        for (int row = 0; row < s.height; ++row) {
            for (int column = 0; column < s.width; ++column) {
                int code = layer.filled ? layer.fill : CodeAt(s, layer, legend->second, column, row);
                char hex[16];
                std::snprintf(hex, sizeof hex, column ? " %x" : "%x", code);
                out << hex;
            }
            out << "\n";
        }
    }
    return out.str();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: vantrell_map_compiler <source> <output>\n";
        return 1;
    }
    Source s = ReadSource(argv[1]);
    CheckLayerOrder(s);
    std::string text = Compile(s);
    std::ofstream out(argv[2], std::ios::binary);
    out << text;
    if (!out) {
        std::cerr << argv[2] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
