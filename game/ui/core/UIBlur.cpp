/*
 * Sets up a translucent image on the object and passes the blur settings on to a blur source.
 * Awake finds or makes what is missing and copies the fields, and OnEnable then sends the source a
 * request. Without a source the image still gets its own settings.
 */
#include "game/ui/core/UIBlur.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

void UIBlur::RegisterFields(Engine::TypeBinding<UIBlur>& b) {
    b.Field("blurTint", &UIBlur::blurTint)
        .Field("spriteBlending", &UIBlur::spriteBlending)
        .Field("vibrancy", &UIBlur::vibrancy)
        .Field("brightness", &UIBlur::brightness)
        .Field("flatten", &UIBlur::flatten)
        .Field("blurStrength", &UIBlur::blurStrength)
        .Field("maxDepth", &UIBlur::maxDepth)
        .Field("maxUpdateRate", &UIBlur::maxUpdateRate)
        .Field("downsample", &UIBlur::downsample);
}

void UIBlur::Awake() {
    Engine::TranslucentImage* image = GetComponent<Engine::TranslucentImage>();
    if (!image) image = gameObject().AddComponent<Engine::TranslucentImage>();
    _translucentImg = image;
    // Searched for only while source is empty, so a known source spares the search.
    if (!source) source = world().FindObjectOfType<Engine::TranslucentImageSource>(true);
    if (!translucentMat) translucentMat = std::make_shared<Engine::Material>("UI/TranslucentImage");

    image->spriteBlending = spriteBlending;
    image->vibrancy = vibrancy;
    image->brightness = brightness;
    image->flatten = flatten;
    image->SetColor(blurTint);
    // A source already set on the image is kept.
    if (!image->source) image->source = source;

    Engine::TranslucentImageSource* blurSource = source.Get();
    if (!blurSource) return;
    if (!configClone) configClone = blurSource->blurConfig;
    configClone->strength = blurStrength;
    configClone->maxDepth = maxDepth;
    // These values live on the source, so when several UIBlur objects use one source the last to
    // wake decides them.
    blurSource->maxUpdateRate = maxUpdateRate;
    blurSource->downsample = downsample;
}

void UIBlur::OnEnable() {
    if (Engine::TranslucentImageSource* blurSource = source.Get()) blurSource->Request();
}

void UIBlur::ResetForTests() {
    source = nullptr;
    configClone.reset();
    translucentMat.reset();
}
