// Whether the program in build-release/ must be built again: the files its
// build reads, listed, and checked against the stamp of its last build.
// Run from the top of the checkout by scripts/run-demo.sh, which compiles
// this file alone before each build: a second start checks its sources in
// a third of the time the walk in bash it replaces took (a stat a counted
// file, a listing a folder, and no test run by the shell for each).
//   build-inputs list            prints the listing a stamp holds
//   build-inputs changed STAMP   exits 0 when something counted changed
//                                since STAMP, 1 when nothing did
//
// Only the files the program's build reads count: sources, headers, forms,
// Qt resource lists and what they list (migrations, pictures), the templates
// and pictures copied beside the program, and the build's own files. A stray
// file at the top (the test command's build/, an editor's backup, notes),
// hidden files and folders (an editor's or a tool's), the tests and the
// guides leave the program as it was built.
//
// The stamp lists the counted files as they were when the last build
// started, and its own modification time is that start: a counted file
// added, removed or renamed since makes the listing differ, and one changed
// since (or saved during that build) is not older than the stamp. A file
// given back an older time (a copy that keeps its time) counts as Ninja
// counts it, which builds again only what is newer than its last build.

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace {

bool endsWith(std::string_view s, std::string_view tail)
{
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// A name the build reads when it is a file; `path` starts with "./".
bool counted(std::string_view path, std::string_view name)
{
    if (path.starts_with("./resources/") || name == "CMakeLists.txt" || path == "./scripts/build.sh"
        || path == "./scripts/install-deps.sh")
        return true;
    for (const char *ext : {".cpp", ".h", ".ui", ".qrc", ".sql", ".png", ".jpg", ".gif", ".cmake"})
        if (endsWith(name, ext))
            return true;
    return false;
}

// Folders at the top the program's build never reads.
bool skippedAtTop(std::string_view name)
{
    return name == "build" || name.starts_with("build-") || name == "tests" || name == "docs";
}

bool older(const timespec &a, const timespec &b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

struct Walk {
    std::vector<std::string> files;
    const timespec *stamp = nullptr;  // when set, a counted file not older than it is noted
    bool newer = false;

    void folder(const std::string &path, bool top)
    {
        DIR *dir = opendir(path.c_str());
        if (!dir)
            return;
        while (const dirent *entry = readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name.starts_with('.'))  // hidden, and the folder itself and its parent
                continue;
            const std::string child = path + '/' + entry->d_name;
            struct stat target;
            // A counted name is a file unless it is not (a link to a file counts).
            if (counted(child, name) && stat(child.c_str(), &target) == 0 && S_ISREG(target.st_mode)) {
                files.push_back(child);
                if (stamp && !older(target.st_mtim, *stamp))
                    newer = true;
                continue;
            }
            // A link to a folder is not walked, as find does not.
            struct stat own;
            if (lstat(child.c_str(), &own) != 0 || !S_ISDIR(own.st_mode) || (top && skippedAtTop(name)))
                continue;
            folder(child, false);
        }
        closedir(dir);
    }

    std::string listing()
    {
        std::sort(files.begin(), files.end());
        std::string text;
        for (const std::string &f : files)
            text += f + '\n';
        return text;
    }
};

std::string readAll(FILE *file)
{
    std::string text;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    return text;
}

}  // namespace

int main(int argc, char **argv)
{
    const std::string_view mode = argc > 1 ? argv[1] : "";
    Walk walk;
    if (mode == "list" && argc == 2) {
        walk.folder(".", true);
        const std::string text = walk.listing();
        return fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 2;
    }
    if (mode == "changed" && argc == 3) {
        struct stat stamp;
        FILE *file = fopen(argv[2], "rb");
        if (!file || fstat(fileno(file), &stamp) != 0) {
            if (file)
                fclose(file);
            return 0;  // never stamped: build
        }
        const std::string listed = readAll(file);
        fclose(file);
        walk.stamp = &stamp.st_mtim;
        walk.folder(".", true);
        return walk.newer || walk.listing() != listed ? 0 : 1;
    }
    fprintf(stderr, "usage: build-inputs list | build-inputs changed STAMP\n");
    return 2;
}
