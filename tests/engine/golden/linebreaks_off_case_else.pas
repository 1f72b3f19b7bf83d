unit LinebreaksOffCaseElse;

interface

implementation

procedure Run;
begin
case K of
1:
begin
X;
end
else
Y;
end;
try
X;
except
on E: EAbort do
begin
Y;
end
else
Z;
end;
end;

end.
