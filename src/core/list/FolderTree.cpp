/*
 * Walks a folder tree with an explicit stack. Each folder is opened by descriptor and read with
 * readdir, collecting regular ".fb2" and ".zip" files and names that do not decode. TTreeWalk
 * remembers each folder's device and inode so that none is read twice. After each folder it calls
 * the report callback, and a false return ends the walk at once. FolderTreeBookSources runs the
 * walk. ReadFolderTree then turns each found path into rows through one shared TZipArchive, calls
 * the report before each file, and collects archive errors as failures.
 */
#include "list/FolderTree.h"

#include "files/Paths.h"
#include "globals/Errors.h"
#include "globals/FieldText.h"
#include "list/BookSources.h"
#include "zip/ZipArchive.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// An open directory stream, closed on every path.
class TDirStream {
public:
    // On success fdopendir takes over the descriptor. On failure the descriptor is closed here so
    // it does not leak. A negative descriptor from a failed open gives a null stream.
    explicit TDirStream(int fd) : m_dir(fd >= 0 ? fdopendir(fd) : nullptr)
    {
        if (fd >= 0 && !m_dir)
            close(fd);
    }
    ~TDirStream()
    {
        if (m_dir)
            closedir(m_dir);
    }
    TDirStream(const TDirStream &) = delete;
    TDirStream &operator=(const TDirStream &) = delete;
    DIR *get() const { return m_dir; }

private:
    DIR *m_dir;
};

struct TFolderId {
    dev_t Dev;
    ino_t Ino;
    bool operator==(const TFolderId &o) const { return Dev == o.Dev && Ino == o.Ino; }
};

// This overload is what QSet uses to hash a TFolderId.
size_t qHash(const TFolderId &id, size_t seed = 0) { return qHashMulti(seed, quint64(id.Dev), quint64(id.Ino)); }

class TTreeWalk {
public:
    TTreeWalk(const TFolderTreeReport &report) : m_report(report) {}

    // False when asked to stop.
    bool Walk(const QString &root)
    {
        const QString base = WithTrailingSlash(root);
        // The folder chosen is entered even when it is a link; no link below it is.
        std::vector<QString> pending{base};
        bool first = true;
        while (!pending.empty()) {
            const QString folder = std::move(pending.back());
            pending.pop_back();
            // O_NOFOLLOW makes the open fail when a subfolder listed earlier has since been
            // replaced by a link.
            const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (first ? 0 : O_NOFOLLOW);
            first = false;
            std::vector<QString> subfolders;
            if (!ReadFolder(folder, flags, subfolders))
                return false;
            // Depth first, subfolders in name order.
            for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it)
                pending.push_back(folder + *it + QLatin1Char('/'));
        }
        return true;
    }

    QStringList Found;
    TUndecodedNames Undecoded;

private:
    bool ReadFolder(const QString &folder, int flags, std::vector<QString> &subfolders)
    {
        const TDirStream dir(open(QFile::encodeName(folder).constData(), flags));
        if (!dir.get())
            return Tell(folder);  // unreadable, or swapped for a link since it was listed
        struct stat st {};
        // A folder already seen, such as a mount of itself, gives nothing. A failed fstat is
        // treated the same way. Tell still runs in both cases, so a stop request is honoured.
        if (fstat(dirfd(dir.get()), &st) != 0 || m_seen.contains({st.st_dev, st.st_ino}))
            return Tell(folder);
        m_seen.insert({st.st_dev, st.st_ino});
        ++m_progress.Folders;

        std::vector<QString> files;
        TUndecodedNames undecoded;
        while (const dirent *e = readdir(dir.get())) {
            const char *name = e->d_name;
            // Skips "." and "..".
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            unsigned char type = e->d_type;
            // Some file systems leave d_type unknown. lstat is used here instead, and anything
            // that is neither a folder nor a regular file is treated as a link and skipped.
            if (type == DT_UNKNOWN) {
                struct stat est {};
                if (fstatat(dirfd(dir.get()), name, &est, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                type = S_ISDIR(est.st_mode) ? DT_DIR : S_ISREG(est.st_mode) ? DT_REG : DT_LNK;
            }
            const QString qname = QFile::decodeName(name);
            if (!NameDecodes(QByteArray(name))) {
                // An undecodable folder is recorded with Folder set and is never entered.
                if (type == DT_DIR || (type == DT_REG && IsBookSource(qname)))
                    undecoded.append({FieldText(folder) + NameBytesText(QByteArray(name)), type == DT_DIR});
                continue;
            }
            if (type == DT_DIR)
                subfolders.push_back(qname);
            else if (type == DT_REG && IsBookSource(qname))
                files.push_back(qname);
        }
        // QString's operator< compares UTF-16 code units, so the sort is case-sensitive.
        std::sort(files.begin(), files.end());
        std::sort(subfolders.begin(), subfolders.end());
        for (const QString &f : files)
            Found.append(folder + f);
        std::sort(undecoded.begin(), undecoded.end(),
                  [](const TUndecodedName &a, const TUndecodedName &b) { return a.Path < b.Path; });
        Undecoded += undecoded;
        m_progress.Found = int(Found.size());
        return Tell(folder);
    }

    bool Tell(const QString &current)
    {
        // With no callback the walk never stops.
        if (!m_report)
            return true;
        m_progress.Current = current;
        return m_report(m_progress);
    }

    // This is a reference, so the callback object must outlive the walk.
    const TFolderTreeReport &m_report;
    TFolderTreeProgress m_progress;
    QSet<TFolderId> m_seen;
};

}  // namespace

QStringList FolderTreeBookSources(const QString &folder, const TFolderTreeReport &report, bool *stopped,
                                  TUndecodedNames *undecoded)
{
    TTreeWalk walk(report);
    const bool done = walk.Walk(folder);
    if (stopped)
        *stopped = !done;
    // When stopped, `undecoded` is left untouched and the result is empty.
    if (done && undecoded)
        *undecoded += walk.Undecoded;
    return done ? walk.Found : QStringList();
}

QStringList PathBookSources(const QString &path, bool tree, TUndecodedNames *undecoded)
{
    // A missing path is not a folder either, so it comes back as itself and BookSourceRows decides
    // what it gives.
    if (!QFileInfo(path).isDir())
        return {path};
    return tree ? FolderTreeBookSources(path, {}, nullptr, undecoded) : FolderBookFiles(path, undecoded);
}

TFolderTreeRows ReadFolderTree(const QString &folder, const TFolderTreeReport &report)
{
    TFolderTreeRows result;
    TUndecodedNames undecoded;
    const QStringList sources = FolderTreeBookSources(folder, report, &result.Stopped, &undecoded);
    if (result.Stopped)
        return result;
    for (const TUndecodedName &name : undecoded)
        result.Failures.append(UndecodedNameText(name));
    TFolderTreeProgress progress;
    progress.Listing = false;
    progress.Found = int(sources.size());
    TZipArchive zip;
    for (const QString &path : sources) {
        progress.Current = path;
        // A stop during reading throws away the rows and failures gathered so far.
        if (report && !report(progress)) {
            result.Rows.clear();
            result.Failures.clear();
            result.Stopped = true;
            return result;
        }
        // Only EOrvane is caught; any other exception leaves the function.
        try {
            result.Rows.append(BookSourceRows(path, zip));
        } catch (const EOrvane &e) {
            result.Failures.append(e.Message());
        }
        // Read also counts archives that failed.
        ++progress.Read;
    }
    return result;
}
