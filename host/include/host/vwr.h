#pragma once

// The host's viewer library: access to a step, and the report model.

#include "host/dml.h"

#include <QDialog>
#include <QPair>

#include <list>
#include <memory>
#include <unordered_map>

class QIODevice;
class QImage;
class RepItemIndex;
class QSettings;

/// What a window may ask about its step.
class DataManager {
public:
    explicit DataManager(DID stepId)
        : mStepId(stepId)
    {
    }
    virtual ~DataManager() = default;

    DID getStepID() const { return mStepId; }
    int jobAndStepNames(QString& job, QString& step) const;
    /// Whether the editor offers the menu entry of that number.
    bool isActionActiveByGraphicEditorMenuID(int menuId) const;

private:
    DID mStepId;
};

/// The host's own viewer window on a step; *viewerNum is -1 when there is none.
int vwr__proxy_stpid2vwr_num(DID stpid, int* viewerNum);
int vwr__proxy_close_vwr(int viewerNum);

/// Named texts, in the order in which they were first set.
///
/// A report may hold a million items, so the texts of one item are kept in one block, each in the form that it has
/// in the report's file: UTF-8, with the characters that XML cannot hold marked. Names are shared by all items.
class RepAttributes {
public:
    /// Empty when there is no such attribute.
    QString attrValueByName(const QString& name) const;
    void set(const QString& name, const QString& value);
    /// Calls visit(name, stored) for each, in order: the name in UTF-8 and the value in its stored form.
    template <class Visitor>
    void forEach(Visitor&& visit) const
    {
        for (qsizetype at = 0; at < mBlock.size();) {
            const Entry entry = entryAt(at);
            visit(storedName(entry.name), QByteArrayView(mBlock).sliced(entry.value, entry.size));
            at = entry.value + entry.size;
        }
    }
    /// A value in the form in which forEach gives it.
    void setStored(const QString& name, QByteArrayView stored);
    static QString decoded(QByteArrayView stored);
    static QByteArray stored(const QString& value);
    /// Gives back the room kept for further texts.
    void squeeze();
    /// Empty when there is no such attribute.
    QByteArrayView storedValue(const QString& name) const;

private:
    friend class RepModel;

    /// Names are known by numbers in the blocks.
    static quint32 nameNumber(const QString& name);
    void setStored(quint32 name, QByteArrayView stored);

    struct Entry {
        quint32 name;
        qsizetype value; ///< where it starts in the block
        qsizetype size;
    };
    Entry entryAt(qsizetype at) const;
    /// Where the entry of that name starts, or -1.
    qsizetype find(quint32 name) const;
    static QByteArrayView storedName(quint32 name);

    QByteArray mBlock;
};

/// The content of one report item.
class RepItemData {
public:
    /// An empty attribute name makes data without attributes.
    RepItemData(const QString& tag, const QString& attribute, const QString& value);

    const QString& tag() const { return mTag; }
    void addAttribute(const QString& name, const QString& value) { mAttributes.set(name, value); }
    const RepAttributes* attributes() const { return &mAttributes; }
    RepAttributes* attributes() { return &mAttributes; }

private:
    QString mTag;
    RepAttributes mAttributes;
};

/// A node of a report model, which owns it.
class RepItem {
public:
    using Children = std::list<std::unique_ptr<RepItem>>;

    Q_DISABLE_COPY_MOVE(RepItem)

    const RepItemData* data() const { return &mData; }
    QString attribute(const QString& name) const { return mData.attributes()->attrValueByName(name); }
    const Children& children() const { return mChildren; }

    /// Sets the attribute, whether the item has it already or not.
    void addAttribute(const QString& name, const QString& value);
    /// Also moves the item up to the first sibling that has one of the lower values, or else to the end.
    void addAttributeSorted(const QString& name, const QString& value, const QStringList& lower);
    /// Appends that attribute of every child with the tag.
    void attributeList(const QString& tag, const QString& attribute, QStringList& values) const;

private:
    friend class RepModel;

    RepItem(RepModel& model, RepItem* parent, RepItemData data);
    void moveBefore(const QString& attribute, const QStringList& values);

    RepModel& mModel;
    RepItem* mParent;
    RepItemData mData;
    Children mChildren;
    /// Where the item stands in its parent's list, so that it can leave it at once.
    Children::iterator mPlace;
    /// Of namesakes, the one added first is found.
    quint64 mSerial = 0;
};

/// A tree of report items below one main item, kept in an XML file.
///
/// Items match when they have the same tag and the same value of a key attribute. With the key "name", finding,
/// adding and removing an item take constant time. A picture is an attribute holding a JPEG file in Base64.
class RepModel {
public:
    explicit RepModel(const QString& mainTag = "Main");
    ~RepModel();
    Q_DISABLE_COPY_MOVE(RepModel)

    /// A failure leaves the model empty.
    int loadReport(const QString& path);
    /// A failure leaves the previous file whole.
    int saveReport(const QString& path) const;
    QByteArray toXml() const;
    /// Appends a line of tab-separated HTML cells for each "Measurement" item. A column shows the nearest attribute
    /// of its name, or the name of the nearest level of its type. Pictures become files below dir.
    int saveReportInFlatText(const QString& dir, QIODevice& file, const QStringList& columns) const;

    void reset();
    void updateMainItem(const QString& tag);

    /// The item with that tag that is nearest to the top.
    RepItem* findRepItem(const QString& tag) const;
    /// Searches the whole model.
    RepItem* findRepItem(const RepItemData& data, const QString& key) const;
    /// From the top down, and else in the model's order.
    QList<RepItem*> itemsByTag(const QString& tag) const;
    RepItem* repItemParent(const RepItem* item) const { return item->mParent; }

    RepItem* addRepItem(RepItem* parent, const QString& tag, const QString& attribute, const QString& value);
    RepItem* addRepItem(RepItem* parent, const QString& tag, const QString& attribute, const QImage& image);
    RepItem* findOrAddRepItem(RepItem* parent, const RepItemData& data, const QString& key);
    /// A new item goes before the first sibling whose sortAttribute is one of lower.
    RepItem* findOrAddRepItemSorted(RepItem* parent, const RepItemData& data, const QString& key,
                                    const QString& sortAttribute, const QStringList& lower);
    void addAttribute(RepItem* item, const QString& name, const QImage& image);
    /// Gives a child a new value of its key attribute. When another child has that value, only that one stays.
    void updateRepItem(RepItem* parent, const QString& tag, const QString& key, const QString& oldValue,
                       const QString& newValue);

    /// Deletes an item other than the main item, with all below it.
    void removeFromReport(RepItem* item);
    void removeFromReport(RepItem* parent, const QString& tag, const QString& key, const QString& value);
    void removeAllChildren(RepItem* parent);

private:
    friend class RepItem;

    struct Key {
        const RepItem* parent; ///< null stands for any
        const QString& tag;
        QByteArrayView name; ///< in its stored form
    };
    static size_t hashOf(const Key& key);
    static QByteArrayView storedName(const RepItem& item);

    RepItem* add(RepItem* parent, RepItemData data);
    /// False for a file of another layout than the one written, which is then read by a parser.
    bool readPlainly(const QByteArray& content);
    /// Any other XML file. `path` is named in the message when it is not well formed.
    int readByParser(const QByteArray& content, const QString& path);
    RepItem* findNamed(const Key& key) const;
    RepItem* findChild(const RepItem* parent, const QString& tag, const QString& key, const QString& value) const;
    void enterInIndex(RepItem* item);
    void takeFromIndex(RepItem* item);

    std::unique_ptr<RepItem> mMain;
    /// Each item is entered twice: by the hash of its key, and by that of its key with any parent. Nothing but the
    /// item is kept, as a report may have a million of them; the items with a hash are compared with the key.
    std::unique_ptr<RepItemIndex> mIndex;
    quint64 mItemsAdded = 0;
};

/// Asks what a generated report shows, and where it goes.
class ReportHeaderDialogue : public QDialog {
public:
    enum ReportFormat { Xml = 0, Html = 1 };

    ReportHeaderDialogue(QWidget* parent, Qt::WindowFlags flags);
    ~ReportHeaderDialogue() override;

    /// Offers these columns, and chooses the usual ones among them.
    void initReportColumnsList(const QStringList& names);
    /// A field that the settings do not name stays as it is.
    void restoreReportHeaderSettings(const QSettings* settings);
    void saveReportHeaderSettings(QSettings* settings) const;

    /// Set when the user accepts the dialog with other values than it was opened with.
    bool headerChanged() const;
    void setHeaderChanged(bool changed);

    QString title() const;
    QString description() const;
    QString jobDescription() const;
    QString customerLogoPath() const;
    bool showTopSide() const;
    bool showBottomSide() const;
    QStringList reportColumns() const;
    QString reportDirName() const;
    void setReportDirName(const QString& dir);
    ReportFormat reportFormat() const;
    bool openInWebBrowser() const;

    /// Cancelling brings back the values that the dialog was opened with.
    int exec() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
