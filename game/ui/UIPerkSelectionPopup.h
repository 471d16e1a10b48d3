#pragma once

#include <string>
#include <vector>

#include "engine/scene/FieldTraits.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIPerk.h"
#include "game/ui/core/UIPopup.h"

namespace Engine {
template <class T> class TypeBinding;
}

// Up to three random cards of the perks available now; the game stands still while it is open.
// With nothing to offer it closes at once.
class UIPerkSelectionPopup : public UIPopup {
public:
    static constexpr int MaxCards = 3;
    static constexpr float CardStagger = 0.05f;
    static constexpr float CardSeconds = 0.25f;

    Engine::TemplateRef perkPrefab;
    Engine::Ref<Engine::RectTransform> perkList;
    Engine::Ref<Engine::Text> pickText;

    static void RegisterFields(Engine::TypeBinding<UIPerkSelectionPopup>& b);

    void OnEnable() override;
    void OnDisable() override;
    void Show(bool animate) override;
    Engine::Sequence CreateShowAnimation() override;
    Engine::Sequence CreateHideAnimation() override;

    void OnSelect(UIPerk* perkObj, const std::string& id);
    void OnClickAnywhere();

    const std::vector<Engine::Ref<UIPerk>>& Perks() const { return _perks; }

private:
    void PreparePerks();
    static void SetTimeScale(float scale);

    std::vector<Engine::Ref<UIPerk>> _perks;
};
