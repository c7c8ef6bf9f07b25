/*
 * Stores an action's outcome as a signature, a Qt data stream and a checksum over both. Reading
 * goes in stages: the checksum and signature first, then the fields with their ranges, then
 * whether the name and the numbers of categories and values fit the action at hand. The action is
 * changed after the last of these, so a failure leaves it as it was.
 */
#include "host/src/checklists/results_file.h"

#include "host/src/lowlevel/failure.h"
#include "host/src/lowlevel/files.h"

#include <QDataStream>
#include <QtEndian>

#include <zlib.h>

namespace host {

namespace {

constexpr QByteArrayView signature = "OVXR\x01";
// Writer and reader must set the same version, or the encoding would follow the Qt release in use.
constexpr auto streamVersion = QDataStream::Qt_6_4;
constexpr int checksumSize = sizeof(quint32);
constexpr int tagBits = 4;
constexpr int tagMask = (1 << tagBits) - 1;
constexpr int severityCount = 4;

QByteArray checksum(QByteArrayView bytes)
{
    QByteArray sum(checksumSize, 0);
    // The byte order is fixed, so the file reads the same on every machine.
    qToBigEndian(quint32(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size())), sum.data());
    return sum;
}

QByteArray packed(const std::vector<ResultState>& states)
{
    QByteArray bytes(std::ssize(states), Qt::Uninitialized);
    char* byte = bytes.data();
    // The high four bits hold the severity plus one, so that -1 fits as 0, and the low four hold
    // the tags. Severity 2 with tags 5 gives 3 << 4 | 5, which is 0x35.
    for (const ResultState& state : states)
        *byte++ = char((state.severity + 1) << tagBits | (state.tags & tagMask));
    return bytes;
}

bool unpack(const QByteArray& bytes, std::vector<ResultState>& states)
{
    states.resize(bytes.size());
    ResultState* state = states.data();
    for (const quint8 byte : bytes) {
        // Taking the byte as unsigned keeps the shift free of a sign. The high half may be 0 to 4,
        // for severities -1 to 3: 0x35 gives severity 2 and tags 5, while 0x50 is refused.
        if (byte >> tagBits > severityCount)
            return false;
        *state++ = {qint8((byte >> tagBits) - 1), quint8(byte & tagMask)};
    }
    return true;
}

bool readGrading(QDataStream& in, Grading& grading)
{
    quint8 type = 0;
    quint8 count = 0;
    in >> type >> count;
    // Both are tested before use, the type because it is cast to an enum, the count because it
    // sizes the list. At most three thresholds pass.
    if (type > ERF_RANGE_ALL_BLUE || count >= severityCount)
        return false;
    grading = {erf_range_type_enum(type), QList<int>(count)};
    for (int& threshold : grading.thresholds)
        in >> threshold;
    return in.status() == QDataStream::Ok;
}

} // namespace

int writeResults(const QString& path, const ChecklistAction& action)
{
    const ActionResults& results = action.results;
    QByteArray content = signature.toByteArray();
    // The stream appends to content itself, behind the signature. The order and the widths of the
    // fields below must match those in readResults.
    QDataStream out(&content, QIODevice::Append);
    out.setVersion(streamVersion);
    out << action.name << quint8(action.status) << bool(results.measured) << results.model
        << quint32(results.gradings.size());
    for (const Grading& grading : results.gradings) {
        out << quint8(grading.type) << quint8(grading.thresholds.size());
        for (const int threshold : grading.thresholds)
            out << threshold;
    }
    out << packed(results.states);
    return writeFile(path, content + checksum(content));
}

int readResults(const QString& path, std::shared_ptr<const MeasuredAction> measured, ChecklistAction* action)
{
    const auto damaged = [&] { return fail(QOR_ERR_FORMAT, path + ": not a whole file of results"); };
    QByteArray content;
    HOST_TRY(readFile(path, &content));
    const QByteArray sum = content.right(checksumSize);
    // A file shorter than a checksum becomes empty here and then fails the test for the signature.
    content.chop(checksumSize);
    if (!content.startsWith(signature) || checksum(content) != sum)
        return damaged();

    QDataStream in(content);
    in.setVersion(streamVersion);
    in.skipRawData(signature.size());
    ActionResults results;
    QString name;
    quint8 status = 0;
    bool hasValues = false;
    quint32 categoryCount = 0;
    in >> name >> status >> hasValues >> results.model >> categoryCount;
    for (quint32 i = 0; i < categoryCount; ++i) {
        // The count comes from the file, but a grading that runs past the end stops the loop, so a
        // wrong count cannot keep it going.
        if (!readGrading(in, results.gradings.emplace_back()))
            return damaged();
    }
    QByteArray states;
    in >> states;
    const bool knownStatus = status == DML_ACT_NOT_RUN || status == DML_ACT_COMPLETED || status == DML_ACT_FAILED;
    if (in.status() != QDataStream::Ok || !knownStatus || !unpack(states, results.states))
        return damaged();

    if (name != action->name)
        return fail(QOR_ERR_FORMAT, QString("%1: results of \"%2\", not of \"%3\"").arg(path, name, action->name));
    // Without values only the status is taken over, and the action's results stay as they are.
    if (hasValues) {
        // Gradings are matched to categories and states to values by position alone, so both
        // numbers must agree.
        if (!measured || measured->categories.size() != categoryCount
            || measured->values.size() != results.states.size())
            return fail(QOR_ERR_FORMAT, path + ": the results do not fit the values that the step holds");
        results.measured = std::move(measured);
        action->results = std::move(results);
    }
    action->status = dml_act_status_enum(status);
    return 0;
}

} // namespace host
