#pragma once

#include <QMap>
#include <QStringList>

#include <functional>

namespace host {

/// A command line or a named editor command, taken apart.
struct Command {
    QString name;
    QMap<QString, QString> parameters;
    int edtNum = -1;

    QString operator[](const QString& parameter) const { return parameters.value(parameter); }
};

/// Makes a command known for as long as this object lives. The handler returns a status.
class CommandRegistration {
public:
    using Handler = std::function<int(const Command&)>;

    CommandRegistration(const QString& name, const QStringList& parameters, Handler handler);
    ~CommandRegistration();
    Q_DISABLE_COPY_MOVE(CommandRegistration)

private:
    QString mName;
};

/// Refuses a command, or a parameter of it, that is not registered.
int execute(const Command& command);

} // namespace host
