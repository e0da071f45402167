// Components are created by class identifier, as a host that knows only the
// identifier and the dispatch surface creates them. Identifiers are GUID
// texts compared without regard to letter case.
#pragma once

#include "dispatch/component.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

namespace sheet::dispatch {

class ClassRegistry
{
public:
    using Factory = std::function<std::unique_ptr<Component>(QObject* parent)>;

    static ClassRegistry& instance();

    // A later registration of the same identifier replaces the earlier one.
    void registerClass(const QString& classId, Factory factory);
    bool isRegistered(const QString& classId) const;
    // Throws DispatchError (Failed) for an identifier nobody registered.
    std::unique_ptr<Component> create(const QString& classId, QObject* parent = nullptr) const;

private:
    QHash<QString, Factory> factories_;
};

} // namespace sheet::dispatch
