#pragma once

// The host's low-level library: log, translation, settings, folders, files, compression and encryption.
// Functions that return an int return a status: 0, or one of the numbers below.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>

class QIODevice;

enum qor_status_enum {
    QOR_OK = 0,
    QOR_ERR_ARGUMENT = 100001,
    QOR_ERR_NO_ENTITY = 100002,
    QOR_ERR_NOT_FOUND = 100003,
    QOR_ERR_EXISTS = 100004,
    QOR_ERR_READ = 100005,
    QOR_ERR_WRITE = 100006,
    QOR_ERR_FORMAT = 100007,
    QOR_ERR_COMMAND = 100008,
    QOR_ERR_CONFIG = 100009,
    QOR_ERR_NO_DESIGN_CENTER = 100010,
    QOR_ERR_COMPRESSION = 100011,
    QOR_ERR_ENCRYPTION = 100012,
    QOR_ERR_UNAVAILABLE = 100013,
    QOR_ERR_LINK = 100014,
    QOR_ERR_IN_USE = 100015,
    QOR_ERR_SAVED_ELSEWHERE = 100016,
};

enum qor_units_enum { QOR_UNITS_MIL = 0, QOR_UNITS_MICRON = 1 };

/// Lengths and coordinates are whole numbers of internal units.
constexpr int QOR_PIXELS_PER_MIL = 10160;
constexpr int QOR_PIXELS_PER_MICRON = 400;

// Log

/// Levels: "INTERNAL", "ERROR", "WARNING" and "NONE" (information).
void qor__log_write(const char* level, const char* format, ...) __attribute__((format(printf, 2, 3)));
/// Logs the status of the last failure with the place that noticed it; the file may be null.
void qor__log_status_check(const char* file, int line);
void qor__log_disable_stdout();
void qor__log_enable_stdout();
void qor__err_sound();

// Translation. The texts returned are UTF-8, never null, and owned by the host.

/// A key reads "@$@#context@$@#GENERAL@$@#id@$@#English text". Any other text comes back as it is.
const char* qor__nls_nlst(const char* key);
/// Translates a text of the host's own, such as an action's title.
const char* qor__nls_nlst_lumeq(const char* english);
const char* qor__nls_native2eng(const char* translated);
/// The file of category descriptions; *latin1 is cleared when it is UTF-8.
const char* qor__nls_categories_desc_path(bool* latin1);

// Settings and folders

int qor__cfg_get(const char* key, int* value);

enum qor_location_enum {
    QOR_LOCATION_BUILT_IN = 1,
    QOR_LOCATION_SYSTEM = 2,
    QOR_LOCATION_DESIGN_CENTER = 8,
    QOR_LOCATION_USER = 16,
};

/// The path of a file in a location; an empty name asks for the folder itself.
int qor__pendry_get_dir(int location, const QString& fileName, QString* path, bool* exists);
/// The installation folder.
QString qor__pendry_get_epath();
QString qor__pendry_get_sys();
/// The name is empty when no design center is current.
int qor__pendry_get_current_dc(QString* name);
int qor__pendry_get_dc_path(const QString& name, QString* path);

// Files

enum qor_file_type_enum { QOR_FILE_NONE = 0, QOR_FILE_REGULAR = 1, QOR_FILE_FOLDER = 2 };

qor_file_type_enum qor__fs_file_type(const QString& path);
/// The names of a folder's sub-folders, sorted, without hidden ones.
int qor__fs_dir(const QString& folder, QStringList* names);
/// Deletes a folder with all it holds; one that does not exist is no failure.
int qor__fs_deldir(const QString& folder);
/// Fails with QOR_ERR_EXISTS when the new name is taken.
int qor__fs_rename(const QString& from, const QString& to);
/// Swaps two existing paths in one step, so that neither name is ever missing.
int qor__fs_exchange(const QString& first, const QString& second);
int qor__fs_copy_file(const QString& from, const QString& to);
/// Reads a small file that anyone may have put there: never through a link, only a regular file, and no more than the
/// limit. QOR_ERR_NOT_FOUND, not logged, when there is none.
int qor__fs_read_small(const QString& path, qint64 limit, QByteArray* content);
/// Replaces the file in one step, so that it holds the old content or the new, whole, and clears away what earlier
/// saves of it left when they were cut short.
int qor__fs_write_file(const QString& path, const QByteArray& content);
/// The same for a content that `write` writes, and which takes the file's place only when it answers 0.
int qor__fs_write_file_by(const QString& path, const std::function<int(QIODevice&)>& write);
/// A folder of this process's own beside the given file or folder, for what is made on the way to replacing it: it is
/// held while the handle is open, and what a process that died left of it goes at a later save of the same one.
int qor__fs_make_staging_folder(const QString& besides, QString* folder, int* handle);
/// Creates a file exclusively: QOR_ERR_EXISTS, not logged, when it is there already.
int qor__fs_create_dir(const QString& path, int mode, int* handle);
/// Takes the lock of an existing file, opened for writing as a share needs it, without waiting. Not logged:
/// QOR_ERR_IN_USE while another holds it, QOR_ERR_NOT_FOUND when the file is gone or has been replaced by another
/// meanwhile. Any other failure means that no lock can be had there. The lock goes when its handle is closed with
/// qor__unix_close, and with the process that holds it.
int qor__fs_lock_file(const QString& path, int* handle);
int qor__unix_close(int handle);
int qor__unix_check_existance(const QString& path, bool* exists);
/// The time of the last change, in nanoseconds since 1970.
int qor__unix_file_info(const QString& path, qint64* modified);
/// Writes all of the bytes to a handle that qor__fs_create_dir opened.
int qor__unix_write(int handle, const QByteArray& bytes);

// Processes

/// One process of one machine. The start tells it from a later process that was given the same number.
struct qor_process_struc {
    qint64 pid = 0;
    qint64 started = 0;
    QString machine;
    QString user;
};

qor_process_struc qor__proc_self();
/// False only when the process is known to be gone. One of another machine counts as running.
bool qor__proc_running(const qor_process_struc& process);

// Memory that passes between host and module

void* qor__mem_calloc(std::size_t count, std::size_t size);
void qor__mem_free(void* memory);

// Buffers

int qor__compress_gzip_buffer(const QByteArray& plain, QByteArray* packed);
/// Tells a gzip buffer from plain bytes. The length is what the buffer claims; one that deflate cannot reach fails.
int qor__compress_test_buffer(const QByteArray& buffer, bool* compressed, qint64* plainLength);
/// Fails unless the buffer is whole and gives exactly plainLength bytes.
int qor__compress_gunzip_buffer(const QByteArray& packed, qint64 plainLength, QByteArray* plain);
/// Authenticated encryption under the installation's key: a changed byte fails the decryption.
int qor__crypt_encrypt_buffer(const QByteArray& plain, QByteArray* sealed);
int qor__crypt_decrypt_buffer(const QByteArray& sealed, QByteArray* plain);

// About

int zdk__ver_show_about_dialog(int (*showWindow)(const QString& text));
