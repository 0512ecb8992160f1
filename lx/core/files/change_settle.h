#pragma once
// When a written file is done. A camera or a copy writes a file for seconds, one record after
// another; the window is to hear of the new contents once, when they are whole. A file counts as
// settled when two reads of its stamp (size and last-write time) at least `settle_ms` apart agree
// and no record for it came in between. Then one `changed` comes out, unless the window already
// has that stamp (a file added whole).
//
// Times are the caller's milliseconds (any steady clock); the caller reads the stamps when asked
// (`due`) and hands them back (`read`). Nothing is pending, so nothing needs a timer, once every
// written file has settled or gone.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lx/core/files/folder_news.h"

namespace lx::core {

class ChangeSettle {
public:
    static constexpr std::uint64_t settle_ms = 300;

    // A record says `name` was written at `now`. `told` is the stamp the window was given for it
    // just now (an added file), if any; a settled stamp equal to it is not told again.
    void written(const std::wstring& name, std::uint64_t now, std::optional<FileStamp> told = std::nullopt);
    void renamed(const std::wstring& from, const std::wstring& to);
    void removed(const std::wstring& name);
    void clear() { files_.clear(); }
    bool empty() const { return files_.empty(); }

    // The names whose stamp is to be read at `now`.
    std::vector<std::wstring> due(std::uint64_t now) const;
    // The stamp of `name` read at `now` (none when it could not be read: the file is gone or is no
    // longer a file). A `changed` when that settles it.
    std::optional<FolderChange> read(const std::wstring& name, std::optional<FileStamp> stamp, std::uint64_t now);
    // When the next read is due; none while nothing is unsettled.
    std::optional<std::uint64_t> next_due() const;

private:
    struct File {
        std::optional<FileStamp> told;
        std::optional<FileStamp> last;  // the last stamp read, at `read_at`
        std::uint64_t read_at = 0;
        std::uint64_t record_at = 0;    // the last record for it
    };
    std::uint64_t due_at(const File& file) const;

    std::map<std::wstring, File> files_;
};

}  // namespace lx::core
