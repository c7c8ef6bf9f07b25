// The file of a report model: an element for each item, with the item's attributes as its own.
//
// A large report holds a million items. Its file is written here byte by byte, in the layout of Qt's XML writer with
// an indent of one blank, and a file of exactly that layout is read back without a general XML parser. Any other file
// is read by Qt's parser, which also tells what is wrong with it.

#include "host/src/lowlevel/failure.h"
#include "host/src/lowlevel/files.h"
#include "host/src/report/item_index.h"
#include "host/vwr.h"

#include <QXmlStreamReader>

#include <array>
#include <deque>
#include <string_view>
#include <unordered_map>

namespace {

/// A report is a dozen levels deep. Items are deleted and written by recursion, so a file must not nest without end.
constexpr int maxDepth = 100;

constexpr std::string_view declaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";

/// What the writer puts for the characters of a value that cannot stand for themselves.
constexpr std::pair<char, std::string_view> writtenReferences[] = {
    {'<', "&lt;"}, {'>', "&gt;"}, {'&', "&amp;"}, {'"', "&quot;"}, {'\t', "&#9;"}, {'\n', "&#10;"}, {'\r', "&#13;"},
};

/// By character: the index of its reference plus one, or 0.
constexpr std::array<quint8, 256> referenceIndex = [] {
    std::array<quint8, 256> index{};
    for (size_t i = 0; i < std::size(writtenReferences); ++i)
        index[static_cast<unsigned char>(writtenReferences[i].first)] = quint8(i + 1);
    return index;
}();

void appendEscaped(QByteArray& out, QByteArrayView text)
{
    qsizetype done = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (const quint8 index = referenceIndex[static_cast<unsigned char>(text[i])]) {
            const std::string_view reference = writtenReferences[index - 1].second;
            out.append(text.sliced(done, i - done)).append(reference.data(), qsizetype(reference.size()));
            done = i + 1;
        }
    }
    out.append(text.sliced(done));
}

void writeItem(QByteArray& out, const RepItem& item, int depth)
{
    const QByteArray tag = item.data()->tag().toUtf8();
    out.append('\n').append(depth, ' ').append('<').append(tag);
    item.data()->attributes()->forEach([&](QByteArrayView name, QByteArrayView value) {
        out.append(' ').append(name).append("=\"");
        appendEscaped(out, value);
        out.append('"');
    });
    if (item.children().empty()) {
        out.append("/>");
        return;
    }
    out.append('>');
    for (const auto& child : item.children())
        writeItem(out, *child, depth + 1);
    out.append('\n').append(depth, ' ').append("</").append(tag).append('>');
}

bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

bool isNamePart(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

/// Whether the bytes are UTF-8 of characters that XML can hold. Those below a blank are refused before.
bool isXmlText(std::string_view text)
{
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000}; ///< by length, against overlong forms
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 0;
        if (length == 0 || lead > 0xf4 || i + length > text.size())
            return false;
        char32_t code = lead & (0x7f >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            code = code << 6 | (next & 0x3f);
        }
        if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code < 0xe000) || code == 0xfffe
            || code == 0xffff)
            return false;
        i += length;
    }
    return true;
}

/// Reads a file of the layout that writeItem gives, and refuses anything else before it has been read whole.
class PlainReader {
public:
    explicit PlainReader(QByteArrayView content)
        : mText(content.data(), size_t(content.size()))
    {
    }

    /// Calls start(tag, attributes) and end() for each element. False for content of another layout.
    template <class Start, class End>
    bool read(Start&& start, End&& end)
    {
        if (!mText.starts_with(declaration))
            return false;
        mAt = declaration.size();
        int depth = 0;
        bool rootDone = false;
        for (skipBlanks(); mAt < mText.size(); skipBlanks()) {
            if (mText[mAt] != '<' || rootDone || ++mAt == mText.size())
                return false;
            if (mText[mAt] == '/') {
                ++mAt;
                if (depth == 0 || name() != mOpen.back() || !take('>'))
                    return false;
                mOpen.pop_back();
                rootDone = --depth == 0;
                end();
                continue;
            }
            const std::string_view tag = name();
            if (tag.empty() || depth == maxDepth - 1)
                return false;
            mAttributes.clear();
            mDecoded.clear();
            while (take(' ')) {
                const std::string_view attribute = name();
                if (attribute.empty() || !take('=') || !take('"'))
                    return false;
                std::string_view value;
                if (!this->value(&value))
                    return false;
                for (const auto& [other, _] : mAttributes) {
                    if (other == attribute)
                        return false;
                }
                mAttributes.emplace_back(attribute, value);
            }
            start(tag, mAttributes);
            if (take('/')) {
                if (!take('>'))
                    return false;
                end();
                rootDone = depth == 0;
            } else if (take('>')) {
                mOpen.push_back(tag);
                ++depth;
            } else {
                return false;
            }
        }
        return rootDone;
    }

    using Attributes = std::vector<std::pair<std::string_view, std::string_view>>;

private:
    void skipBlanks()
    {
        while (mAt < mText.size() && (mText[mAt] == ' ' || mText[mAt] == '\n' || mText[mAt] == '\t'))
            ++mAt;
    }

    bool take(char c)
    {
        if (mAt < mText.size() && mText[mAt] == c) {
            ++mAt;
            return true;
        }
        return false;
    }

    std::string_view name()
    {
        const size_t begin = mAt;
        if (mAt < mText.size() && isNameStart(mText[mAt])) {
            while (++mAt < mText.size() && isNamePart(mText[mAt])) {}
        }
        return mText.substr(begin, mAt - begin);
    }

    /// Up to the closing quote. Only what the writer makes of a stored value passes.
    bool value(std::string_view* value)
    {
        const size_t begin = mAt;
        bool references = false;
        bool wide = false;
        for (; mAt < mText.size() && mText[mAt] != '"'; ++mAt) {
            const auto c = static_cast<unsigned char>(mText[mAt]);
            if (c < ' ' || c == '<')
                return false;
            references |= c == '&';
            wide |= c >= 0x80;
        }
        if (mAt == mText.size())
            return false;
        *value = mText.substr(begin, mAt++ - begin);
        if (wide && !isXmlText(*value))
            return false;
        return !references || decode(value);
    }

    bool decode(std::string_view* value)
    {
        std::string& decoded = mDecoded.emplace_back();
        for (size_t i = 0; i < value->size();) {
            const std::string_view rest = value->substr(i);
            if (rest[0] != '&') {
                decoded += rest[0];
                ++i;
            } else if (const auto* known = std::ranges::find_if(
                           writtenReferences, [&](const auto& r) { return rest.starts_with(r.second); });
                       known != std::end(writtenReferences)) {
                decoded += known->first;
                i += known->second.size();
            } else {
                return false;
            }
        }
        *value = decoded;
        return true;
    }

    const std::string_view mText;
    size_t mAt = 0;
    std::vector<std::string_view> mOpen;
    Attributes mAttributes;
    /// The values of the element that held references, decoded.
    std::deque<std::string> mDecoded;
};

} // namespace

int RepModel::loadReport(const QString& path)
{
    reset();
    HOST_SEAM();
    QByteArray content;
    HOST_TRY(host::readFile(path, &content));
    return readPlainly(content) ? 0 : readByParser(content, path);
}

int RepModel::readByParser(const QByteArray& content, const QString& path)
{
    reset();
    HOST_SEAM();
    QXmlStreamReader xml(content);
    xml.setNamespaceProcessing(false);
    QList<RepItem*> open;
    const auto readElement = [&] {
        RepItemData data(xml.qualifiedName().toString(), {}, {});
        for (const QXmlStreamAttribute& attribute : xml.attributes())
            data.attributes()->setStored(attribute.qualifiedName().toString(), attribute.value().toUtf8());
        return data;
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            open.removeLast();
        } else if (!xml.isStartElement()) {
            continue;
        } else if (open.size() == maxDepth) {
            xml.raiseError("The items are nested too deeply.");
        } else if (open.isEmpty()) {
            mMain->mData = readElement();
            open.append(mMain.get());
        } else {
            open.append(add(open.last(), readElement()));
        }
    }
    if (!xml.hasError())
        return 0;
    reset();
    return host::fail(QOR_ERR_FORMAT,
                      QString("%1, line %2: %3").arg(path, QString::number(xml.lineNumber()), xml.errorString()));
}

bool RepModel::readPlainly(const QByteArray& content)
{
    PlainReader reader(content);
    // Tags and names are a few, each met a million times.
    std::unordered_map<std::string_view, QString> tags;
    std::unordered_map<std::string_view, quint32> names;
    const auto tagOf = [&](std::string_view utf8) -> const QString& {
        auto found = tags.find(utf8);
        if (found == tags.end())
            found = tags.emplace(utf8, QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))).first;
        return found->second;
    };
    const auto numberOf = [&](std::string_view utf8) {
        auto found = names.find(utf8);
        if (found == names.end()) {
            const QString name = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
            found = names.emplace(utf8, RepAttributes::nameNumber(name)).first;
        }
        return found->second;
    };

    // Each item is entered twice, and has a start tag, which most items close themselves.
    mIndex->reserve(2 * size_t(content.count('<')));
    std::vector<RepItem*> open;
    RepAttributes scratch; // in which each item's block is made, so that it is allocated once
    const auto start = [&](std::string_view tag, const PlainReader::Attributes& attributes) {
        scratch.mBlock.resize(0);
        for (const auto& [name, value] : attributes)
            scratch.setStored(numberOf(name), QByteArrayView(value.data(), qsizetype(value.size())));
        RepItemData data(tagOf(tag), {}, {});
        data.attributes()->mBlock = QByteArray(scratch.mBlock.constData(), scratch.mBlock.size());
        if (open.empty()) {
            mMain->mData = std::move(data);
            open.push_back(mMain.get());
        } else {
            open.push_back(add(open.back(), std::move(data)));
        }
    };
    return reader.read(start, [&] { open.pop_back(); });
}

int RepModel::saveReport(const QString& path) const
{
    HOST_SEAM();
    return host::writeFile(path, toXml());
}

QByteArray RepModel::toXml() const
{
    QByteArray content(declaration.data(), qsizetype(declaration.size()));
    writeItem(content, *mMain, 0);
    content.append('\n');
    return content;
}
