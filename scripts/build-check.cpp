// Whether the program in build-release/ must be built again: the files its
// build reads, listed, and checked against the stamp of its last build.
// Run from the top of the checkout by scripts/run-demo.sh, which compiles
// this file alone before each build into build-release/build-check: a second
// start checks its sources in a third of the time the walk in bash it
// replaces took (a stat a counted file, a listing a folder, and no test run
// by the shell for each).
//   build-check list            prints the listing a stamp holds
//   build-check changed STAMP   exits 0 when the program must be built (it is
//                               missing, or something counted changed since
//                               STAMP), 1 when not
//   build-check start STAMP SCRIPT N PROGRAM... ARGUMENT...
//                               in its own place, starts the N words of
//                               PROGRAM with the ARGUMENTs when it need not
//                               be built; otherwise "bash SCRIPT ARGUMENT...",
//                               with INVENTORY_BUILD_CHECKED=1 set, which
//                               builds first
// The run command's shell starts the check with exec, and the check the
// program: a shell that starts a process and waits for it costs a second
// start milliseconds (copying the shell) that replacing it does not.
// A checkout keeps the check of its last build: a mode added later gets a
// new file name, so that an older check is never asked for it.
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
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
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

// Whether the program must be built: it was never built (or its chart
// drawing module, built with it, is missing), the stamp is missing, a
// counted file is not older than the stamp, or the counted files are not
// the ones the stamp lists.
bool mustBuild(const char *stampFile)
{
    if (access("build-release/inventory", X_OK) != 0 || access("build-release/libinv_charts.so", F_OK) != 0)
        return true;
    struct stat stamp;
    FILE *file = fopen(stampFile, "rb");
    if (!file || fstat(fileno(file), &stamp) != 0) {
        if (file)
            fclose(file);
        return true;  // never stamped
    }
    const std::string listed = readAll(file);
    fclose(file);
    Walk walk;
    walk.stamp = &stamp.st_mtim;
    walk.folder(".", true);
    return walk.newer || walk.listing() != listed;
}

}  // namespace

int main(int argc, char **argv)
{
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "list" && argc == 2) {
        Walk walk;
        walk.folder(".", true);
        const std::string text = walk.listing();
        return fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 2;
    }
    if (mode == "changed" && argc == 3)
        return mustBuild(argv[2]) ? 0 : 1;
    if (mode == "start" && argc >= 6) {
        const char *script = argv[3];
        const int words = atoi(argv[4]);
        if (words >= 1 && words <= argc - 5) {
            char **program = argv + 5;
            char **arguments = program + words;
            if (!mustBuild(argv[2])) {
                unsetenv("INVENTORY_BUILD_CHECKED");
                // The program's words and the arguments, in one list.
                std::vector<char *> command(program, program + words);
                command.insert(command.end(), arguments, argv + argc);
                command.push_back(nullptr);
                execv(command[0], command.data());
                fprintf(stderr, "build-check: cannot start %s: %s\n", command[0], strerror(errno));
                return 127;
            }
            // The script again, marked as checked, to build first.
            std::vector<char *> build{const_cast<char *>("bash"), const_cast<char *>(script)};
            build.insert(build.end(), arguments, argv + argc);
            build.push_back(nullptr);
            setenv("INVENTORY_BUILD_CHECKED", "1", 1);
            execvp("bash", build.data());
            fprintf(stderr, "build-check: cannot start bash %s: %s\n", script, strerror(errno));
            return 127;
        }
    }
    fprintf(stderr, "usage: build-check list | build-check changed STAMP | "
                    "build-check start STAMP SCRIPT N PROGRAM... ARGUMENT...\n");
    return 2;
}
