unit LoneSemicolon;

interface

uses
  Alpha
  , Beta
  ;
{$I defs.inc}

implementation

end.
