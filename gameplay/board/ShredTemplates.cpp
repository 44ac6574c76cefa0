#include "gameplay/board/ShredTemplates.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "gameplay/board/Key.h"
#include "gameplay/board/Lock.h"
#include "gameplay/board/Shredder.h"
#include "gameplay/board/ShredderBlocker.h"

void ShredTemplates::RegisterAll() {
    engine::Templates::Register(kShredder, [] { return BuildShredder(); });
    engine::Templates::Register(kShredderBlocker, [] { return BuildShredderBlocker(); });
}

engine::Handle<engine::GameObject> ShredTemplates::BuildShredder() {
    auto root = engine::GameObject::Create("Shredder");
    root->AddComponent<Shredder>();
    return root;
}

engine::Handle<engine::GameObject> ShredTemplates::BuildShredderBlocker() {
    auto root = engine::GameObject::Create("ShredderBlocker");
    root->AddComponent<ShredderBlocker>();
    return root;
}

engine::Handle<Key> ShredTemplates::AddKey(engine::GameObject& plank, int size, float cellStep) {
    auto go = engine::GameObject::Create("Key");
    go->transform()->SetParent(plank.transform(), false);
    go->transform()->SetLocalPosition({cellStep * 0.5f * static_cast<float>(size - 1), 0.0f, 0.0f});
    auto key = go->AddComponent<Key>();
    go->SetActive(false);
    return key;
}

std::vector<engine::Handle<Lock>> ShredTemplates::AddLocks(engine::GameObject& plank, int size, float cellStep) {
    std::vector<engine::Handle<Lock>> locks;
    const float length = cellStep * static_cast<float>(size - 1);
    for (int i = 0; i < 3; ++i) {
        auto go = engine::GameObject::Create("Lock " + std::to_string(i));
        go->transform()->SetParent(plank.transform(), false);
        go->transform()->SetLocalPosition({length * (static_cast<float>(i) + 1.0f) / 4.0f, 0.0f, 0.0f});
        locks.push_back(go->AddComponent<Lock>());
        go->SetActive(false);
    }
    return locks;
}
