// kavo-listcheck ENGLISH.texts GERMAN.texts
// Builds every option page of the plug-in in the simulated IDE and checks
// that each list of a page - a drop-down list, a radio group - has as many
// items in both text files as its item map has values (the map in the page's
// code says how many). A file that lost the last item of a list would leave
// a value no one can choose; one with an item too many would offer a choice
// with no value behind it. Either stops the build with the file and line.
// kavo-textgen cannot tell: it reads the sources, and the maps are code.

#include "ide/FrameBinding.h"
#include "ide/PackageEntry.h"
#include "platform/Text.h"
#include "host/idesim/OptionsDialog.h"
#include "host/idesim/PackageLoader.h"
#include "host/idesim/SimIde.h"
#include "tools/textgen/TextsFile.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

using namespace kavo;

namespace {

// The lists of every page as the plug-in builds them.
std::vector<tools::TListSize> PageLists()
{
    host::idesim::TSimIde ide;
    host::idesim::TPackageLoader loader(ide);
    if (!loader.LoadLinked(KavoPackageInitialize, KavoPackageFinalize))
        throw std::runtime_error("the plug-in did not load: " + platform::ToUtf8(loader.Error()));
    host::idesim::TOptionsDialog& dialog = ide.Options();
    if (!dialog.Open())
        throw std::runtime_error("the options dialog did not open");
    for (int i = 0; i < dialog.PageCount(); ++i)
        dialog.Visit(i);
    dialog.Cancel();
    loader.Unload();
    std::vector<tools::TListSize> lists;
    for (const auto& [key, items] : ide::BuiltLists())
        lists.push_back({key, items});
    if (lists.empty())
        throw std::runtime_error("no option page built a list");
    return lists;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kavo-listcheck ENGLISH.texts GERMAN.texts\n");
        return 2;
    }
    tools::TNamedBytes englishFile, germanFile;
    std::string error;
    if (!tools::ReadNamedFile(argv[1], englishFile, error) || !tools::ReadNamedFile(argv[2], germanFile, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    tools::TTextsFile english, german;
    std::vector<std::string> faults = tools::ReadTextsFiles(englishFile, germanFile, {}, english, german);
    if (faults.empty()) {
        try {
            const std::vector<tools::TListSize> lists = PageLists();
            for (const tools::TTextsFile* file : {&english, &german})
                for (std::string& fault : tools::ListItemFaults(*file, lists))
                    faults.push_back(std::move(fault));
        } catch (const std::exception& e) {
            faults.push_back(std::string("kavo-listcheck: ") + e.what());
        }
    }
    for (const std::string& fault : faults)
        std::fprintf(stderr, "%s\n", fault.c_str());
    return faults.empty() ? 0 : 1;
}
