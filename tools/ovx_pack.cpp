// Packs an area file as the host expects it: compressed, and encrypted under the installation's key.

#include "host/qor.h"
#include "host/src/lowlevel/failure.h"
#include "host/src/lowlevel/files.h"

#include <QTextStream>

namespace {

int pack(const QString& from, const QString& to)
{
    QByteArray plain;
    QByteArray packed;
    QByteArray sealed;
    HOST_TRY(host::readFile(from, &plain));
    HOST_TRY(qor__compress_gzip_buffer(plain, &packed));
    HOST_TRY(qor__crypt_encrypt_buffer(packed, &sealed));
    return host::writeFile(to, sealed);
}

} // namespace

int main(int argc, char** argv)
{
    qor__log_disable_stdout();
    if (argc == 3 && pack(argv[1], argv[2]) == QOR_OK)
        return 0;
    QTextStream(stderr) << "ovx-pack: " << (argc == 3 ? host::lastFailureCause() : "usage: ovx-pack XML XMLZ") << '\n';
    return 1;
}
