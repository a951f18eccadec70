// CtrBase: the first-wins controller instance and its hand-over to PlayManager.
#include "game/ui/CtrBase.h"

#include "game/ui/PlayManager.h"

namespace legion {

void CtrBase::Awake() {
    if (!instance) instance = this;
    PlayManager::Instance()->CurrentCtr = this;
}

}  // namespace legion
