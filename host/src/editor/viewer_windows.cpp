// The stand-in has no viewer windows: a step is shown by its editor or by the module.

#include "host/src/lowlevel/failure.h"
#include "host/vwr.h"

int vwr__proxy_stpid2vwr_num(DID, int* viewerNum)
{
    HOST_SEAM();
    *viewerNum = -1;
    return 0;
}

int vwr__proxy_close_vwr(int viewerNum)
{
    HOST_SEAM();
    return host::fail(QOR_ERR_NOT_FOUND, QString("There is no viewer window %1.").arg(viewerNum));
}
