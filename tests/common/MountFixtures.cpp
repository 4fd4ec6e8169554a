#include "MountFixtures.h"

#include <QDir>
#include <QFile>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace MountFixtures {

namespace {
bool g_ownNamespace = false;
}

bool EnterOwnMountNamespace()
{
    if (g_ownNamespace)
        return true;
    // Only a process that may mount anyway: a user namespace would make it root inside and
    // change what the other tests see of permissions.
    if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0)
        return false;
    // Nothing mounted here reaches the machine's namespace.
    g_ownNamespace = ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return g_ownNamespace;
}

bool CanMount() { return g_ownNamespace; }

TBindMount::TBindMount(const QString &folder, const QString &at, bool readOnly) : m_at(at)
{
    if (!g_ownNamespace || !QDir().mkpath(at))
        return;
    const QByteArray to = QFile::encodeName(at);
    m_mounted = ::mount(QFile::encodeName(folder).constData(), to.constData(), nullptr, MS_BIND, nullptr) == 0;
    // A bind mount is made read-only by mounting it again.
    if (m_mounted && readOnly
        && ::mount(nullptr, to.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        ::umount2(to.constData(), MNT_DETACH);
        m_mounted = false;
    }
}

TBindMount::~TBindMount()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_at).constData(), MNT_DETACH);
}

}  // namespace MountFixtures
