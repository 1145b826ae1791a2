#include "game/progression/MainLevelBar.h"

#include <string>

#include "game/data/DataGameManager.h"

float MainLevelBar::ExpFill(int exp, int expNeeded) {
    // A row without a positive need would divide by zero; the bar then stays empty.
    if (expNeeded <= 0) return 0.f;
    return static_cast<float>(exp) / static_cast<float>(expNeeded);
}

void MainLevelBar::OnEnable() {
    DataGameManager& data = DataGameManager::Instance();
    const UserDataSave& user = data.UserData();
    if (tw::Text* level = Level.Get()) level->SetText(std::to_string(user.LEVEL()));
    if (tw::Image* fill = FillAmount.Get()) {
        const std::optional<LevelDataSave> row = data.GetLevelDataWithLevel(user.LEVEL());
        fill->SetFillAmount(ExpFill(user.Exp, row ? row->exp : 0));
    }
}
