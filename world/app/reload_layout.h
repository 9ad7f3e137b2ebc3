#pragma once
// A reload under run.sh takes each file it reads as run.sh's lay-out of the run's folder would take it now: a
// world server's own folder from local/FOLDER/, else data/FOLDER/, else data/Valdor/; a data folder (Data,
// Data-N) from local/, else data/. The laid-out copy is put in place before it is read, and one line names
// what was read. The files run.sh writes into at its start (the world server's Valdor.ini, the server tables)
// are read as written, and a file that neither holds stays as laid out. Without VALDOR_DATA (a server started
// by hand) every file is read as it stands.
#include <optional>
#include <string>

struct RunLayout
{
    std::string workFolder; // the world server's working folder; the run's folder is the one above it
    std::string data;       // data/ of the clone
    std::string local;      // local/, empty for none
};

// run.sh's lay-out for this process: VALDOR_DATA and VALDOR_LOCAL, which run.sh gives its programs, and the
// working folder; none without VALDOR_DATA.
std::optional<RunLayout> RunLayoutOfThisServer();

// From the outermost reload's start to its end (ReloadScope), on the reloading thread; none: nothing is laid out.
void BeginReloadLayout(const std::optional<RunLayout>& layout);
void EndReloadLayout();
