// Makes sound clips a resource kind (".wav" files decoded by AudioClip's strict reader) and registers
// the audio source's data fields with the scene format.
#pragma once

namespace ff {

class ComponentRegistry;
class Resources;

// Safe to call more than once; every caller that loads clips may make sure of it.
void RegisterAudioResources(Resources& resources);
// Safe to call more than once. A source's clip is loaded when its template is read.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace ff
