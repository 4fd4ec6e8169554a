#pragma once
// Bind mounts for the tests: one folder reached by two paths on one file system, as a bind mount
// or one disk mounted twice gives it. Done in a mount namespace of the test process's own, so
// the machine's mounts are never touched; where the process may not mount, the tests skip.

#include <QString>

namespace MountFixtures {

// Moves the process into a mount namespace of its own. Call it before any thread starts (a
// static initialiser of the test file). False when the process may not mount.
bool EnterOwnMountNamespace();
// True after EnterOwnMountNamespace succeeded.
bool CanMount();

// `folder` bound at `at` (made when missing) for the guard's life; `readOnly`: writes through
// `at` fail with EROFS.
class TBindMount {
public:
    TBindMount(const QString &folder, const QString &at, bool readOnly = false);
    ~TBindMount();
    TBindMount(const TBindMount &) = delete;
    TBindMount &operator=(const TBindMount &) = delete;
    bool Mounted() const { return m_mounted; }

private:
    QString m_at;
    bool m_mounted = false;
};

}  // namespace MountFixtures
