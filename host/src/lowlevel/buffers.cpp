/*
 * Packs and unpacks gzip data, and seals and opens encrypted data, from one byte array in memory
 * to another. The length that qor__compress_test_buffer finds is the one that
 * qor__compress_gunzip_buffer holds the data to. Both crypt functions fetch the key from the
 * settings at each call. Packed, unpacked, sealed and opened data is handed out only on success.
 */
#include "host/qor.h"
#include "host/src/lowlevel/environment.h"
#include "host/src/lowlevel/failure.h"

#include <QScopeGuard>
#include <QtEndian>

#define ZLIB_CONST
#include <sodium.h>
#include <zlib.h>

namespace {

// The 16 added to the window bits makes zlib write and expect a gzip header and trailer.
constexpr int gzipWindowBits = MAX_WBITS + 16;
constexpr qsizetype gzipFrameSize = 18;
// Deflate cannot shrink data by more than about 1032 to 1, so a longer claim must be false.
constexpr qint64 bestDeflateRatio = 1032;
constexpr qsizetype sealSize = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;

const unsigned char* bytes(const QByteArray& buffer)
{
    return reinterpret_cast<const unsigned char*>(buffer.constData());
}

unsigned char* writableBytes(QByteArray& buffer)
{
    return reinterpret_cast<unsigned char*>(buffer.data());
}

z_stream streamOver(const QByteArray& input)
{
    z_stream stream{};
    stream.next_in = bytes(input);
    stream.avail_in = uInt(input.size());
    return stream;
}

int readKey(QByteArray* key)
{
    *key = QByteArray::fromHex(host::setting("encryption_key").toLatin1());
    // fromHex skips characters that are no hexadecimal digits, so the check is on the 32 bytes
    // that come out. A missing setting gives none and fails here.
    if (key->size() != crypto_secretbox_KEYBYTES)
        return host::fail(QOR_ERR_CONFIG, "The setting encryption_key must be 64 hexadecimal digits.");
    // sodium_init answers 1 when it has already run, which is as good as 0.
    return sodium_init() >= 0 ? 0 : host::fail(QOR_ERR_UNAVAILABLE, "The encryption library cannot be started.");
}

} // namespace

int qor__compress_gzip_buffer(const QByteArray& plain, QByteArray* packed)
{
    HOST_SEAM();
    z_stream stream = streamOver(plain);
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzipWindowBits, /*memLevel=*/8, Z_DEFAULT_STRATEGY);
    const auto release = qScopeGuard([&] { deflateEnd(&stream); });

    // deflateBound gives the largest size the result can have, so a single call with Z_FINISH can
    // reach the end of the stream.
    QByteArray output(qsizetype(deflateBound(&stream, plain.size())), Qt::Uninitialized);
    stream.next_out = writableBytes(output);
    stream.avail_out = uInt(output.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        return host::fail(QOR_ERR_COMPRESSION, "The data could not be compressed.");
    *packed = output.first(qsizetype(stream.total_out));
    return 0;
}

int qor__compress_test_buffer(const QByteArray& buffer, bool* compressed, qint64* plainLength)
{
    HOST_SEAM();
    *compressed = buffer.startsWith("\x1f\x8b");
    *plainLength = buffer.size();
    if (!*compressed)
        return 0;
    if (buffer.size() < gzipFrameSize)
        return host::fail(QOR_ERR_COMPRESSION, "The compressed data is cut short.");
    *plainLength = qFromLittleEndian<quint32>(buffer.constEnd() - sizeof(quint32));
    // A buffer of 100 bytes may claim up to 103200 bytes; anything above is refused before
    // unpacking.
    if (*plainLength > buffer.size() * bestDeflateRatio)
        return host::fail(QOR_ERR_COMPRESSION, "The compressed data claims an impossible length.");
    return 0;
}

int qor__compress_gunzip_buffer(const QByteArray& packed, qint64 plainLength, QByteArray* plain)
{
    HOST_SEAM();
    z_stream stream = streamOver(packed);
    int state = inflateInit2(&stream, gzipWindowBits);
    const auto release = qScopeGuard([&] { inflateEnd(&stream); });

    // The output grows with what really comes, so a length that lies reserves nothing.
    QByteArray output;
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    // An output of exactly plainLength goes round once more, because inflate may fill the chunk
    // before it has read the trailer. Anything longer ends the loop, at most one chunk too far.
    // Input that stops early ends it with Z_BUF_ERROR.
    while (state == Z_OK && output.size() <= plainLength) {
        stream.next_out = writableBytes(chunk);
        stream.avail_out = uInt(chunk.size());
        state = inflate(&stream, Z_NO_FLUSH);
        output.append(chunk.constData(), chunk.size() - stream.avail_out);
    }
    if (state != Z_STREAM_END || output.size() != plainLength)
        return host::fail(QOR_ERR_COMPRESSION, "The compressed data is damaged.");
    *plain = output;
    return 0;
}

int qor__crypt_encrypt_buffer(const QByteArray& plain, QByteArray* sealed)
{
    HOST_SEAM();
    QByteArray key;
    HOST_TRY(readKey(&key));
    // The nonce takes the first 24 bytes, the authentication code the next 16, and the encrypted
    // text the rest: 100 bytes become 140.
    QByteArray output(sealSize + plain.size(), Qt::Uninitialized);
    unsigned char* nonce = writableBytes(output);
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    if (crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, bytes(plain), plain.size(), nonce, bytes(key)) != 0)
        return host::fail(QOR_ERR_ENCRYPTION, "The data could not be encrypted.");
    *sealed = output;
    return 0;
}

int qor__crypt_decrypt_buffer(const QByteArray& sealed, QByteArray* plain)
{
    HOST_SEAM();
    QByteArray key;
    HOST_TRY(readKey(&key));
    // Exactly 40 bytes are a sealed empty text; with fewer, the size of the output would be
    // negative.
    if (sealed.size() < sealSize)
        return host::fail(QOR_ERR_ENCRYPTION, "The encrypted data is cut short.");
    QByteArray output(sealed.size() - sealSize, Qt::Uninitialized);
    const unsigned char* nonce = bytes(sealed);
    if (crypto_secretbox_open_easy(writableBytes(output), nonce + crypto_secretbox_NONCEBYTES,
                                   sealed.size() - crypto_secretbox_NONCEBYTES, nonce, bytes(key))
        != 0)
        return host::fail(QOR_ERR_ENCRYPTION, "The encrypted data is damaged or has another key.");
    *plain = output;
    return 0;
}
