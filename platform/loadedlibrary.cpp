/*
 * Opens a shared library with dlopen and looks up its functions by name, turning a failure of
 * either step into an AppError built from the number and description given to the constructor.
 */
#include "platform/loadedlibrary.h"

#include "platform/apperror.h"

#include <dlfcn.h>

namespace inv {

namespace {

AppError loadError(long number, const QString &what, const QByteArray &file, const QString &why)
{
    return AppError(number, what,
                    QStringLiteral("The %1 %2 could not be loaded: %3").arg(what, QString::fromLocal8Bit(file), why));
}

}  // namespace

// Never closed: the functions found in it are used until the run ends.
LoadedLibrary::LoadedLibrary(QByteArray file, QString what, long number)
    : file(std::move(file)), what(std::move(what)), number(number), handle(dlopen(this->file.constData(), RTLD_NOW | RTLD_LOCAL))
{
    // The parameters were moved from, so the members are read through this->. RTLD_NOW binds the
    // library's functions during dlopen, so an unresolved one fails here and not at a later call.
    if (!handle)
        throw loadError(number, this->what, this->file, QString::fromLocal8Bit(dlerror()));
}

void *LoadedLibrary::symbol(const char *name) const
{
    void *found = dlsym(handle, name);
    if (!found)
        throw loadError(number, what, file, QStringLiteral("it has no function %1").arg(QLatin1String(name)));
    return found;
}

}  // namespace inv
