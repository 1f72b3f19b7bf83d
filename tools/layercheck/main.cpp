// kavo-layercheck ROOT BUILD TABLE DEPS [OBJECTS]
// Checks every header that the compiler read for an object against the
// layers of TABLE (cmake/layers.txt), and stops the build, naming the source
// and the header, where one crosses them. The headers are those the compiler
// listed in the object's dependency file: every one it opened, through any
// include folder, forced include, macro or spelling, and none that a comment
// or a string only mentions. DEPS is the list Ninja keeps of them (its
// .ninja_deps file in BUILD) or the text "ninja -t deps" prints of it. With
// OBJECTS (one object file a line), only those objects are checked, and one
// that has no list is a fault: the check never passes for want of a list.
//
// A path of the build folder counts as the same path of the source tree (the
// build mirrors its folders); a unit that the build compiles for one header
// alone stands for that header, so that a crossing in a header is named there. A header outside both trees must lie in the
// system's folders (/usr/); a header of the tree that no row of the table
// holds lies in no layer, and nothing may include it.
//
// Only the standard library: the tool must stand before anything of ours is
// known to keep to the layers.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folder of the build's units that compile one header each
// (cmake/Layers.cmake): <folder>/layer-headers/<header>.cpp.
const fs::path CHeaderUnits = "layer-headers";

struct TLayer {
    std::string Folder;
    std::set<std::string> May;  // folders it may include besides its own
    bool All = false;           // "*": every folder of the table
};

bool ReadFile(const std::string& APath, std::string& AText)
{
    std::ifstream in(APath, std::ios::binary);
    if (!in)
        return false;
    AText.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

std::vector<std::string> Words(const std::string& ALine)
{
    std::istringstream in(ALine);
    return {std::istream_iterator<std::string>(in), {}};
}

// The table's rows, "folder: folders..."; a row naming a folder that has no
// row of its own is a fault, so that a misspelt name cannot pass a header.
bool ReadTable(const std::string& APath, std::vector<TLayer>& ALayers)
{
    std::string text;
    if (!ReadFile(APath, text)) {
        std::fprintf(stderr, "%s: cannot be read\n", APath.c_str());
        return false;
    }
    std::istringstream in(text);
    std::string line;
    std::map<std::string, int> named;  // a folder named on a row -> that row's line
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t colon = line.find(':');
        const std::vector<std::string> folder = Words(line.substr(0, colon));
        if (colon == std::string::npos || folder.size() != 1) {
            std::fprintf(stderr, "%s:%d: not a row \"folder: folders it may include\"\n", APath.c_str(), number);
            return false;
        }
        TLayer layer;
        layer.Folder = folder[0];
        for (const std::string& w : Words(line.substr(colon + 1))) {
            if (w == "*")
                layer.All = true;
            else
                layer.May.insert(w), named.emplace(w, number);
        }
        ALayers.push_back(layer);
    }
    for (const auto& [folder, number] : named)
        if (std::none_of(ALayers.begin(), ALayers.end(), [&](const TLayer& l) { return l.Folder == folder; })) {
            std::fprintf(stderr, "%s:%d: %s/ has no row\n", APath.c_str(), number, folder.c_str());
            return false;
        }
    return true;
}

// One object's dependency list: the object as Ninja names it, the source
// first, then every header in the order the compiler opened them.
struct TDeps {
    std::string Object;
    std::vector<std::string> Inputs;
};

uint32_t Word(const std::string& ABytes, size_t AAt)
{
    uint32_t w;
    std::memcpy(&w, ABytes.data() + AAt, 4);
    return w;
}

// Ninja's binary log: path records and dependency records, a later record
// of an object replacing an earlier one. Ninja may be appending to it as
// this reads (the check runs inside the build), so a record cut short ends
// the reading; the objects checked were all finished before the check began.
bool ReadBinaryLog(const std::string& ABytes, std::vector<TDeps>& ADeps, std::string& AError)
{
    const std::string signature = "# ninjadeps\n";
    if (ABytes.size() < signature.size() + 4) {
        AError = "too short for Ninja's dependency log";
        return false;
    }
    const uint32_t version = Word(ABytes, signature.size());
    if (version != 3 && version != 4) {
        AError = "Ninja's dependency log of version " + std::to_string(version) + ", not 3 or 4";
        return false;
    }
    const size_t stamp = version == 4 ? 8 : 4;  // the recorded time of the object
    std::vector<std::string> paths;
    std::map<uint32_t, std::vector<uint32_t>> records;
    size_t at = signature.size() + 4;
    while (at + 4 <= ABytes.size()) {
        const uint32_t head = Word(ABytes, at);
        const size_t size = head & 0x7FFFFFFFu;
        if (at + 4 + size > ABytes.size() || size < 4)
            break;
        const size_t body = at + 4;
        if (head & 0x80000000u) {
            if (size < 4 + stamp)
                break;
            std::vector<uint32_t> inputs;
            for (size_t i = body + 4 + stamp; i + 4 <= body + size; i += 4)
                inputs.push_back(Word(ABytes, i));
            records[Word(ABytes, body)] = inputs;
        } else {
            // The path, padded with NULs, and the one's complement of its id.
            if (Word(ABytes, body + size - 4) != ~uint32_t(paths.size()))
                break;
            std::string path = ABytes.substr(body, size - 4);
            path.erase(path.find_last_not_of('\0') + 1);
            paths.push_back(path);
        }
        at = body + size;
    }
    for (const auto& [object, inputs] : records) {
        if (object >= paths.size())
            continue;
        TDeps d{paths[object], {}};
        for (uint32_t i : inputs)
            if (i < paths.size())
                d.Inputs.push_back(paths[i]);
        ADeps.push_back(d);
    }
    return true;
}

// The text of "ninja -t deps": "object: #deps N, ..." and then its inputs,
// one a line, indented.
void ReadTextLog(const std::string& AText, std::vector<TDeps>& ADeps)
{
    std::istringstream in(AText);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (line[0] == ' ' || line[0] == '\t') {
            if (!ADeps.empty())
                ADeps.back().Inputs.push_back(line.substr(line.find_first_not_of(" \t")));
            continue;
        }
        const size_t mark = line.find(": #deps");
        ADeps.push_back({mark == std::string::npos ? line : line.substr(0, mark), {}});
    }
}

class TChecker {
public:
    TChecker(const fs::path& ARoot, const fs::path& ABuild, std::vector<TLayer> ALayers)
        : FRoot(fs::weakly_canonical(ARoot)), FBuild(fs::weakly_canonical(ABuild)), FLayers(std::move(ALayers))
    {
    }

    // Where a path read from a dependency list lies.
    struct TPlace {
        enum { System, Outside, InTree } Kind = System;
        std::string Shown;  // relative to the top of the tree where it lies in it
        int Layer = -1;     // -1: in no layer
    };

    const TPlace& PlaceOf(const std::string& APath)
    {
        const auto known = FPlaces.find(APath);
        if (known != FPlaces.end())
            return known->second;
        // Symbolic links and .. resolved, so that no spelling hides a folder.
        const fs::path full = fs::weakly_canonical(FBuild / fs::path(APath));
        TPlace place;
        place.Shown = full.string();
        std::optional<fs::path> mirrored;
        if (Within(full, FBuild))
            mirrored = full.lexically_relative(FBuild);
        if (Within(full, FRoot)) {
            place.Kind = TPlace::InTree;
            place.Shown = full.lexically_relative(FRoot).generic_string();
        }
        if (mirrored) {
            place.Kind = TPlace::InTree;
            place.Layer = LayerOf(mirrored->generic_string());
            // A unit that compiles one header alone stands for the header.
            if (mirrored->parent_path().filename() == CHeaderUnits && mirrored->extension() == ".cpp")
                place.Shown = (mirrored->parent_path().parent_path() / mirrored->stem()).generic_string();
        } else if (place.Kind == TPlace::InTree) {
            place.Layer = LayerOf(place.Shown);
        } else if (place.Shown.rfind("/usr/", 0) != 0) {
            place.Kind = TPlace::Outside;
        }
        return FPlaces.emplace(APath, place).first->second;
    }

    // The faults of one object's list, each "source: ...". A folder crossed
    // to is named once, with the first of its headers the compiler opened
    // (the one the source includes, where the others come through it).
    void Check(const TDeps& ADeps, std::set<std::string>& AFaults)
    {
        if (ADeps.Inputs.empty())
            return;
        const TPlace source = PlaceOf(ADeps.Inputs[0]);
        if (source.Kind != TPlace::InTree || source.Layer < 0) {
            AFaults.insert(source.Shown + ": a source that lies in no layer (compiled into " + ADeps.Object + ")");
            return;
        }
        const TLayer& from = FLayers[size_t(source.Layer)];
        std::map<int, std::pair<std::string, int>> crossed;  // layer -> first header, count
        std::vector<int> order;
        const std::string crossing = source.Shown + ": " + from.Folder + "/ may not include ";
        for (size_t i = 1; i < ADeps.Inputs.size(); ++i) {
            const TPlace& header = PlaceOf(ADeps.Inputs[i]);
            if (header.Kind == TPlace::Outside)
                AFaults.insert(crossing + header.Shown + ": it lies outside the tree and the system's folders");
            else if (header.Kind == TPlace::InTree && header.Layer < 0)
                AFaults.insert(crossing + header.Shown + ": it lies in no layer");
            else if (header.Kind == TPlace::InTree && header.Layer != source.Layer && !from.All
                     && !from.May.contains(FLayers[size_t(header.Layer)].Folder)) {
                const auto [at, first] = crossed.try_emplace(header.Layer, header.Shown, 0);
                ++at->second.second;
                if (first)
                    order.push_back(header.Layer);
            }
        }
        for (int layer : order) {
            const auto& [header, count] = crossed[layer];
            AFaults.insert(crossing + header + " ("
                + FLayers[size_t(layer)].Folder + "/"
                + (count == 1   ? ""
                      : count == 2 ? ", and 1 more header of that folder"
                                   : ", and " + std::to_string(count - 1) + " more headers of that folder")
                + ")");
        }
    }

    std::string ObjectKey(const std::string& AObject) const
    {
        return (FBuild / fs::path(AObject)).lexically_normal().generic_string();
    }

private:
    static bool Within(const fs::path& APath, const fs::path& AFolder)
    {
        const fs::path rel = APath.lexically_relative(AFolder);
        return !rel.empty() && *rel.begin() != "..";
    }

    int LayerOf(const std::string& ARelative) const
    {
        int best = -1;
        for (size_t i = 0; i < FLayers.size(); ++i) {
            const std::string& f = FLayers[i].Folder;
            if (ARelative.size() > f.size() && ARelative.compare(0, f.size(), f) == 0 && ARelative[f.size()] == '/'
                && (best < 0 || f.size() > FLayers[size_t(best)].Folder.size()))
                best = int(i);
        }
        return best;
    }

    fs::path FRoot;
    fs::path FBuild;
    std::vector<TLayer> FLayers;
    std::map<std::string, TPlace> FPlaces;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: kavo-layercheck ROOT BUILD TABLE DEPS [OBJECTS]\n");
        return 2;
    }
    std::vector<TLayer> layers;
    if (!ReadTable(argv[3], layers))
        return 1;
    std::string log;
    if (!ReadFile(argv[4], log)) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[4]);
        return 1;
    }
    std::vector<TDeps> deps;
    if (log.rfind("# ninjadeps\n", 0) == 0) {
        std::string error;
        if (!ReadBinaryLog(log, deps, error)) {
            std::fprintf(stderr, "%s: %s\n", argv[4], error.c_str());
            return 1;
        }
    } else {
        ReadTextLog(log, deps);
    }

    TChecker checker(argv[1], argv[2], layers);
    std::set<std::string> faults;
    if (argc == 6) {
        std::string list;
        if (!ReadFile(argv[5], list)) {
            std::fprintf(stderr, "%s: cannot be read\n", argv[5]);
            return 1;
        }
        std::map<std::string, const TDeps*> byObject;
        for (const TDeps& d : deps)
            byObject[checker.ObjectKey(d.Object)] = &d;
        std::istringstream in(list);
        std::string object;
        while (std::getline(in, object)) {
            if (object.empty())
                continue;
            const auto found = byObject.find(checker.ObjectKey(object));
            if (found == byObject.end())
                faults.insert(object + ": Ninja holds no dependency list for it (was it compiled by this build?)");
            else
                checker.Check(*found->second, faults);
        }
    } else {
        for (const TDeps& d : deps)
            checker.Check(d, faults);
    }
    for (const std::string& fault : faults)
        std::fprintf(stderr, "%s\n", fault.c_str());
    if (!faults.empty()) {
        std::fprintf(stderr, "%zu include(s) cross the layers of %s\n", faults.size(), argv[3]);
        return 1;
    }
    return 0;
}
