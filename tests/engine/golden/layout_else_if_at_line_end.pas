unit ElseIfAtLineEnd;

interface

implementation

procedure Run;
begin
if N = 1 then R := 'a' else
if N = 2 then R := 'b' else
if N = 3 then R := 'c' else
R := 'd';
if N = 1 then
R := 'a'
else
if N = 2 then
R := 'b';
end;

end.
