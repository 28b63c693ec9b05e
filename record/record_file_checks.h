#pragma once

#include <QString>
#include <functional>
#include <optional>

/// @file
/// Whether a SQLite record may be opened where it lies. The programs never loosen a file's
/// rights nor take a file over themselves: they refuse, and the operator is told what to do.

namespace pelora {

/// What makes a record file unsafe to open.
struct FileRisk {
    enum class Kind {
        SymbolicLink,       // the record's path, or its -wal or -shm, is a symbolic link
        OpenFile,           // the file, or its -wal or -shm, grants other users any right
        OpenFolder,         // other users may create, rename or delete files in its folder
        OtherOwner,         // the file, its -wal or -shm, or its folder belongs to another user
        NetworkFileSystem,  // NFS or SMB: SQLite's write-ahead log works on one machine only
    };
    Kind kind;
    /// The file or folder at fault, with the system's separators.
    QString path;
    /// OtherOwner: the owner's name; NetworkFileSystem: the file system's or the share's.
    QString name;

    friend bool operator==(const FileRisk&, const FileRisk&) = default;
};

/// Tells the network file system that the existing folder @p folder lies on; none for a
/// local disk.
using NetworkProbe = std::function<std::optional<QString>(const QString& folder)>;

/// The first risk of opening the SQLite record at @p path, which need not exist yet. Checked:
/// symbolic links at the path and at its -wal and -shm; the file system; the record's own
/// folder (not the folders above it, such as a home folder that others may read); the owner
/// and rights of the file, its -wal and its -shm.
[[nodiscard]] std::optional<FileRisk> recordFileRisk(const QString& path,
                                                     const NetworkProbe& probe);
[[nodiscard]] std::optional<FileRisk> recordFileRisk(const QString& path);

/// Linux's name of the network file system whose statfs type is @p type; none for others.
[[nodiscard]] std::optional<QString> networkFileSystemName(quint32 type);
/// Whether @p path is on a share of another machine: \\server\share, or \\?\UNC\server\share.
[[nodiscard]] bool isUncPath(const QString& path);

// What only the operating system can say; one file per system.

/// The network file system or share that the existing folder @p folder lies on.
[[nodiscard]] std::optional<QString> networkFileSystemOf(const QString& folder);
/// Whether the existing file or folder @p path belongs to another user, or grants other users
/// more than @p isFolder allows; none also when @p path does not exist.
[[nodiscard]] std::optional<FileRisk> accessRisk(const QString& path, bool isFolder);

}  // namespace pelora
