#include "world/events/world/kanturu.h"

CKanturu g_Kanturu;

CKanturuMonsterMng g_KanturuMonsterMng;

void CKanturu::LoadData(const std::string& /*path*/)
{
    // TODO(build): CKanturu::LoadData comes with the boss zones and scheduled events.
}

void CKanturuMonsterMng::LoadData(const std::string& /*path*/)
{
    // TODO(build): CKanturuMonsterMng::LoadData comes with the boss zones and scheduled events.
}

void CKanturuBattleUserMng::DeleteUser(int /*index*/)
{
    // TODO(build): CKanturuBattleUserMng::DeleteUser comes with the boss zones and scheduled events.
}
