// The kit's components keep only what the editor sets; their code is all in the header.
#include "platform/springbones/SpringBones.h"
