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

TBindMount::TBindMount(const QString &folder, const QString &at) : m_at(at)
{
    if (!g_ownNamespace || !QDir().mkpath(at))
        return;
    m_mounted =
        ::mount(QFile::encodeName(folder).constData(), QFile::encodeName(at).constData(), nullptr, MS_BIND, nullptr)
        == 0;
}

TBindMount::~TBindMount()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_at).constData(), MNT_DETACH);
}

}  // namespace MountFixtures
