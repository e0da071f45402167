// The process-wide table of component factories.
#include "dispatch/class_registry.h"

#include "dispatch/dispatch_error.h"

namespace sheet::dispatch {

ClassRegistry& ClassRegistry::instance()
{
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::registerClass(const QString& classId, Factory factory)
{
    factories_.emplace(classId.toUpper(), std::move(factory));
}

bool ClassRegistry::isRegistered(const QString& classId) const { return factories_.contains(classId.toUpper()); }

std::unique_ptr<Component> ClassRegistry::create(const QString& classId, QObject* parent) const
{
    auto it = factories_.constFind(classId.toUpper());
    if (it == factories_.constEnd())
        throw DispatchError(ErrorCode::Failed, QStringLiteral("Class not registered: %1").arg(classId));
    std::unique_ptr<Component> component = (*it)(parent);
    if (!component)
        throw DispatchError(ErrorCode::Failed, QStringLiteral("The class %1 could not be created").arg(classId));
    return component;
}

} // namespace sheet::dispatch
