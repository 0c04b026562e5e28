 #  include	"shell/Engine.h"
