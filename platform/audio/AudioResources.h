// Makes sound clips a resource kind: ".wav" files decoded by AudioClip's strict reader.
#pragma once

namespace ff {

class Resources;

// Safe to call more than once; every caller that loads clips may make sure of it.
void RegisterAudioResources(Resources& resources);

}  // namespace ff
