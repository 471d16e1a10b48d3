/*
 * Forwards each message to the engine log under one shared channel at the matching level, ignoring
 * the context object.
 */
#include "game/devtools/DevLog.h"

#include "engine/core/Log.h"

void DevLog::D(const std::string& message, const Engine::Object*) { Engine::Log::Info("Dev", message); }

void DevLog::Warn(const std::string& message, const Engine::Object*) { Engine::Log::Warning("Dev", message); }

void DevLog::Err(const std::string& message, const Engine::Object*) { Engine::Log::Error("Dev", message); }
