unit LoneSemicolon;

interface

uses
  Alpha
  , Beta
  ;
{$I defs.inc}

implementation

procedure Run;
begin
  X := 1
  ;
  if A then
    Y := 2
    ;
  Foo(1)
  ;
end;

end.
